/*
 * Builds each control of the main window through Form::add, in stacking order, and hands back the
 * handles grouped by page. Local helpers apply what a kind shares: picture boxes get the skin
 * colour, a bitmap and auto-size; frames get a back colour; labels get a size, colour, caption and
 * transparency. Bare containers are left for the layout pass to colour. The hidden helper switches
 * off the loading, search and result pages, WebAD, WebQuestion and IconLogo as they are created;
 * the skin, the login page and the title buttons are not hidden here.
 */
#include "app/MainControls.h"

#include "app/Form.h"
#include "stocks/SearchBox.h"
#include "ui/chrome/Skin.h"

namespace vantorel {

MainControls MainControls::create(Form& window) {
    // Value-initialised, so every handle and array slot starts null until the code below fills it.
    MainControls ui{};
    auto image = [&](const char* name) { return &window.add(name, Kind::Image); };
    // Calls pass index only for control-array elements such as Pic_Load, and leave it at -1
    // otherwise.
    auto pictureBox = [&](const char* name, int bitmap, Control* in = nullptr,
                          int index = -1) -> Control* {
        Control& c = window.add(name, Kind::PictureBox, in, index);
        c.backColor = kSkin;
        c.setPicture(bitmap);
        c.setAutoSize(true);
        return &c;
    };
    auto frame = [&](const char* name, Rgb back, Control* in = nullptr) {
        Control& c = window.add(name, Kind::Frame, in);
        c.backColor = back;
        return &c;
    };
    // Containers whose colour the layout pass sets.
    auto container = [&](const char* name, Control* in = nullptr) {
        return &window.add(name, Kind::Frame, in);
    };
    auto label = [&](const char* name, const QString& caption, double w, double h, Rgb fore,
                     Control* in = nullptr) {
        Control& c = window.add(name, Kind::Label, in);
        c.width = w;
        c.height = h;
        c.foreColor = fore;
        c.transparent = true;
        c.setText(caption);
        return &c;
    };
    // Returns its argument so it can wrap a creation call inline, hiding the control before its
    // handle is stored.
    auto hidden = [](Control* c) {
        c->visible = false;
        return c;
    };

    // The skin: background first so everything else stacks above it.
    Skin& skin = ui.skin;
    skin.FormCenent_Cennet = image("FormCenent_Cennet");
    skin.FormCenent_Left = image("FormCenent_Left");
    skin.FormCenent_Right = image("FormCenent_Right");
    skin.FormBottom_Left = image("FormBottom_Left");
    skin.FormBottom_Cennet = image("FormBottom_Cennet");
    skin.FormBottom_Right = image("FormBottom_Right");
    skin.FormTop_Left = image("FormTop_Left");
    skin.FormTop_Cennet = image("FormTop_Cennet");
    skin.FormTop_Right = image("FormTop_Right");

    LoginPage& login = ui.login;
    // Sizes and positions are in twips: 450 by 180 is 30 by 12 pixels at 15 twips to the pixel.
    login.UserName_Label = label("UserName_Label", QStringLiteral("帐号:"), 450, 180, kWhite);
    // Each field nests three deep: a border container, a frame of the field colour inside it, and
    // the text box inside that.
    login.UserName_border = container("UserName_border");
    login.UserName_Form = frame("UserName_Form", kField, login.UserName_border);
    login.UserName_Txt = &window.add("UserName_Txt", Kind::TextBox, login.UserName_Form);
    login.UserName_Txt->backColor = kField;
    login.UserName_Txt->foreColor = kWhite;
    login.PassWord_Label = label("PassWord_Label", QStringLiteral("密码:"), 450, 180, kWhite);
    login.PassWord_border = container("PassWord_border");
    login.PassWord_Form = frame("PassWord_Form", kField, login.PassWord_border);
    login.PassWord_Txt = &window.add("PassWord_Txt", Kind::TextBox, login.PassWord_Form);
    login.PassWord_Txt->backColor = kField;
    login.PassWord_Txt->foreColor = kWhite;
    login.PassWord_Txt->passwordChar = QLatin1Char('*');
    login.Login_Bot = pictureBox("Login_Bot", 121);
    login.Jion_Label = label("Jion_Label", QStringLiteral("注册新帐号"), 900, 180, kWhite);
    login.RePass_Label = label("RePass_Label", QStringLiteral("找回密码"), 720, 180, kWhite);
    login.Web_Label = label("Web_Label", QStringLiteral("官方网站"), 720, 180, kYellow);
    login.Logo = pictureBox("Logo", 120);
    // 255 by 255 twips makes a 17-pixel square box.
    login.Chk_AutoLogin = &window.add("Chk_AutoLogin", Kind::CheckBox);
    login.Chk_AutoLogin->width = 255;
    login.Chk_AutoLogin->height = 255;
    login.LebAutoLogin = label("LebAutoLogin", QStringLiteral("保存密码"), 720, 180, kWhite);

    // Loading pages. The cells start dark; the template at index 0 is never shown.
    LoadingPage& loading = ui.loading;
    // The bound 8 fills all nine slots of Pic_Load, template included, so it must follow the array
    // size; every cell shares bitmap 1000.
    for (int i = 0; i <= 8; ++i)
        loading.Pic_Load[size_t(i)] = hidden(pictureBox("Pic_Load", 1000, nullptr, i));
    loading.Login_Txt = hidden(label("Login_Txt", QString(), 1440, 180, kWhite));
    loading.Login_Txt->alignment = 2;
    loading.LoadingLogo = hidden(pictureBox("LoadingLogo", 120));
    loading.LoginClose_Bot = hidden(pictureBox("LoginClose_Bot", 125));
    loading.SearchClose_Bot = hidden(pictureBox("SearchClose_Bot", 137));

    // Logged-in pages.
    SearchPage& search = ui.search;
    search.Main_Logo = hidden(pictureBox("Main_Logo", 120));
    search.Info_UserName = hidden(label("Info_UserName", QString(), 1900, 180, kWhite));
    search.Info_UserName->setAutoSize(true);
    search.ToolsTree = hidden(container("ToolsTree"));
    // One bitmap per button slot. The 0 at index 0 goes to the template, which stays invisible,
    // while buttons 1 to 4 are set visible inside the hidden ToolsTree.
    const int toolBitmaps[] = {0, 127, 131, 142, 144};
    for (int i = 0; i <= 4; ++i) {
        // Added directly rather than through pictureBox, because these buttons get a fixed
        // 555-twip (37-pixel) square instead of auto-size.
        Control& b = window.add("ToolsTree_Bot", Kind::PictureBox, search.ToolsTree, i);
        b.backColor = kSkin;
        b.width = b.height = 555;
        b.setPicture(toolBitmaps[i]);
        b.visible = i > 0;
        search.ToolsTree_Bot[size_t(i)] = &b;
    }
    search.Frame_Search = hidden(frame("Frame_Search", kSkin));
    // Only Frame_Search is hidden; the search box, the two market pictures and the table are all
    // created inside it.
    search.SearchForm_border = frame("SearchForm_border", kGrey, search.Frame_Search);
    search.SearchForm_Form = frame("SearchForm_Form", kWhite, search.SearchForm_border);
    search.SearchForm_Text = &window.add("SearchForm_Text", Kind::TextBox, search.SearchForm_Form);
    search.SearchForm_Text->backColor = kWhite;
    // The box starts out showing SearchBox's placeholder in its placeholder colour rather than
    // empty.
    search.SearchForm_Text->foreColor = SearchBox::kPlaceholderColour;
    search.SearchForm_Text->setText(SearchBox::placeholder());
    search.SearchDapan_shanghai = pictureBox("SearchDapan_shanghai", 133, search.SearchForm_Form);
    search.SearchDapan_shanghai->backColor = kWhite;
    search.SearchDapan_shenzhen = pictureBox("SearchDapan_shenzhen", 135, search.SearchForm_Form);
    search.SearchDapan_shenzhen->backColor = kWhite;
    search.Frame_Table = frame("Frame_Table", kWhite, search.Frame_Search);
    search.Frame_TableBox = container("Frame_TableBox", search.Frame_Table);
    search.Frame_TableBar = &window.add("Frame_TableBar", Kind::ScrollBar, search.Frame_Table);
    search.Frame_TableBar->width = 255;
    search.Frame_TableBar->min = 0;
    search.Frame_TableBar->max = 10;
    // The row templates sit at index 0 of Frame_TableBox and start hidden; GpBg spans 3255 by 450
    // twips, which is 217 by 30 pixels.
    search.GpBg = hidden(&window.add("GpBg", Kind::Frame, search.Frame_TableBox, 0));
    search.GpBg->setRect(0, 0, 3255, 450);
    search.GpID = hidden(&window.add("GpID", Kind::Label, search.Frame_TableBox, 0));
    search.GpID->transparent = true;
    search.GpName = hidden(&window.add("GpName", Kind::Label, search.Frame_TableBox, 0));
    search.GpName->transparent = true;

    ResultPage& result = ui.result;
    result.Frame_results = hidden(frame("Frame_results", kWhite));
    Control* const results = result.Frame_results;
    // Unlike label, this also positions the control inside Frame_results and sets its font;
    // setRect repeats the width and height that label already set.
    auto resultLabel = [&](const char* name, const QString& caption, double l, double t, double w,
                           double h, Rgb fore, FontSpec font) {
        Control* c = label(name, caption, w, h, fore, results);
        c->setRect(l, t, w, h);
        c->setFont(font);
        return c;
    };
    // arial9b and arial9 differ only in the third field.
    const FontSpec song11{QStringLiteral("宋体"), 11.25, true};
    const FontSpec arial9b{QStringLiteral("Arial"), 9, true};
    const FontSpec arial9{QStringLiteral("Arial"), 9, false};
    result.SearchGp_Name = resultLabel("SearchGp_Name", QStringLiteral("暂无数据"), 120, 120, 960,
                                       225, kBlack, song11);
    result.SearchGp_Name->setAutoSize(true);
    result.SearchGp_ID = resultLabel("SearchGp_ID", QString(), 1200, 120, 60, 240, kBlack,
                                     {QStringLiteral("Arial"), 9.75, true});
    result.SearchGp_ID->setAutoSize(true);
    // Arrows sit at left 2160, 30 twips (2 pixels) below the top of their row, and take a picture
    // by its design name rather than by a bitmap number.
    auto arrow = [&](const char* name, double top, const char* picture) {
        Control& c = window.add(name, Kind::PictureBox, results);
        c.setRect(2160, top + 30, 165, 150);
        c.backColor = kWhite;
        c.designPicture = QString::fromLatin1(picture);
        return &c;
    };
    // The three price rows start at tops 720, 1200 and 1680, which are 480 twips (32 pixels)
    // apart; amounts begin at left 1080 and percentages at left 2400.
    auto money = [&](const char* name, double top, Rgb colour) {
        Control* c =
            resultLabel(name, QStringLiteral("RMB 0.00"), 1080, top, 795, 225, colour, arial9b);
        c->setAutoSize(true);
        return c;
    };
    auto percent = [&](const char* name, double top, Rgb colour) {
        Control* c = resultLabel(name, QStringLiteral("00%"), 2400, top, 375, 225, colour, arial9);
        c->setAutoSize(true);
        return c;
    };
    result.Label3 =
        resultLabel("Label3", QStringLiteral("压力位:"), 120, 720, 855, 225, kResultRed, song11);
    result.SearchGp_UpMoney = money("SearchGp_UpMoney", 720, kResultRed);
    result.Picture1 = arrow("Picture1", 720, "up_arrow");
    result.SearchGp_UpNum = percent("SearchGp_UpNum", 720, kResultRed);
    result.Label6 =
        resultLabel("Label6", QStringLiteral("当前价:"), 120, 1200, 855, 225, kResultBlue, song11);
    // The current-price row has only the amount, with no arrow or percentage.
    result.SearchGp_DMoney = money("SearchGp_DMoney", 1200, kResultBlue);
    result.Label8 =
        resultLabel("Label8", QStringLiteral("支撑位:"), 120, 1680, 855, 225, kResultGreen, song11);
    result.SearchGp_DownMoney = money("SearchGp_DownMoney", 1680, kResultGreen);
    result.Picture2 = arrow("Picture2", 1680, "down_arrow");
    result.SearchGp_DownNum = percent("SearchGp_DownNum", 1680, kResultGreen);
    // With height 0 the shape is a rule 2850 twips wide at top 2040, between the prices and the
    // advice.
    result.Shape1 = &window.add("Shape1", Kind::Shape, results);
    result.Shape1->setRect(60, 2040, 2850, 0);
    result.Shape1->foreColor = kGrey;
    result.Label11 = resultLabel("Label11", QStringLiteral("操盘建议:"), 120, 2160, 885, 180,
                                 kBlack, {QStringLiteral("宋体"), 9, true});
    result.SearchGp_Info = &window.add("SearchGp_Info", Kind::RichText, results);
    result.SearchGp_Info->setRect(120, 2520, 2655, 0);
    // At top 0 the time label sits above Line1, which is drawn at 480 twips.
    result.SearchGp_Time = resultLabel("SearchGp_Time", QStringLiteral("查询时间: "), 120, 0, 900,
                                       180, kBlack, {QStringLiteral("宋体"), 9, false});
    result.SearchGp_Time->setAutoSize(true);
    result.Line1 = &window.add("Line1", Kind::Line, results);
    result.Line1->y1 = result.Line1->y2 = 480;
    result.Line1->foreColor = kGrey;
    result.Bot_CloseSearchMain = pictureBox("Bot_CloseSearchMain", 139, results);
    result.Bot_CloseSearchMain->backColor = kWhite;

    // These two browsers start hidden; WebBrowser1 is not hidden and gets a fixed rect at 9840,
    // 7680.
    ui.WebAD = hidden(&window.add("WebAD", Kind::WebBrowser));
    ui.WebQuestion = hidden(&window.add("WebQuestion", Kind::WebBrowser));
    ui.WebBrowser1 = &window.add("WebBrowser1", Kind::WebBrowser);
    ui.WebBrowser1->setRect(9840, 7680, 3015, 855);

    // Never hidden: the title buttons.
    skin.Bot_Min = pictureBox("Bot_Min", 108);
    skin.Bot_Close = pictureBox("Bot_Close", 110);

    ui.IconLogo = hidden(&window.add("IconLogo", Kind::PictureBox));
    ui.Text1 = &window.add("Text1", Kind::TextBox);
    // At -3000 twips on both axes (-200 pixels) the box lies above and left of the window's
    // origin, out of sight.
    ui.Text1->setRect(-3000, -3000, 300, 210);
    return ui;
}

}  // namespace vantorel
