#pragma once

#include "app/Control.h"

#include <array>

namespace vantorel {

class Form;

// Every control of the main window, created once and reached by name only through these
// handles. Grouped by the page (or part of the window) they belong to; arrays are indexed from 1
// with the hidden template at 0, as the design's control arrays are.
struct MainControls {
    struct Skin {
        Control *FormCenent_Cennet, *FormCenent_Left, *FormCenent_Right;
        Control *FormBottom_Left, *FormBottom_Cennet, *FormBottom_Right;
        Control *FormTop_Left, *FormTop_Cennet, *FormTop_Right;
        Control *Bot_Min, *Bot_Close;
    } skin;

    struct LoginPage {
        Control *UserName_Label, *UserName_border, *UserName_Form, *UserName_Txt;
        Control *PassWord_Label, *PassWord_border, *PassWord_Form, *PassWord_Txt;
        Control *Login_Bot, *Jion_Label, *RePass_Label, *Web_Label, *Logo;
        Control *Chk_AutoLogin, *LebAutoLogin;
    } login;

    struct LoadingPage {
        std::array<Control*, 9> Pic_Load;
        Control *Login_Txt, *LoadingLogo, *LoginClose_Bot, *SearchClose_Bot;
    } loading;

    struct SearchPage {
        Control *Main_Logo, *Info_UserName, *ToolsTree;
        std::array<Control*, 5> ToolsTree_Bot;
        Control *Frame_Search, *SearchForm_border, *SearchForm_Form, *SearchForm_Text;
        Control *SearchDapan_shanghai, *SearchDapan_shenzhen;
        Control *Frame_Table, *Frame_TableBox, *Frame_TableBar;
        Control *GpBg, *GpID, *GpName;  // the row templates, index 0
    } search;

    struct ResultPage {
        Control *Frame_results, *SearchGp_Name, *SearchGp_ID;
        Control *Label3, *SearchGp_UpMoney, *Picture1, *SearchGp_UpNum;
        Control *Label6, *SearchGp_DMoney;
        Control *Label8, *SearchGp_DownMoney, *Picture2, *SearchGp_DownNum;
        Control *Shape1, *Label11, *SearchGp_Info, *SearchGp_Time, *Line1, *Bot_CloseSearchMain;
    } result;

    // The advertisement, the two tool pages and the hidden browser of the queries.
    Control *WebAD, *WebQuestion, *WebBrowser1;
    // The tray icon's notification target and the focus sink, outside the visible area.
    Control *IconLogo, *Text1;

    // Creates them in `window`, in stacking order (first is lowest).
    static MainControls create(Form& window);
};

}  // namespace vantorel
