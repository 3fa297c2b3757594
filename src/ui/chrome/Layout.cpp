/*
 * Places every page's controls from the window's width and height in twips each time Form_Resize
 * runs, and gives them their skin bitmaps by number. The sections run in a fixed order because
 * later ones read what earlier ones set. The loading status line uses the frame's 60-twip side
 * border, and the logged-in pages chain off the title height, the tool bar, the search frame and
 * the table. The only shared value read is TempLoginOk, which picks the title bitmap.
 */
#include "ui/chrome/Layout.h"

#include "app/Form.h"
#include "ui/chrome/Skin.h"

namespace vantorel {

Layout::Layout(Form& window, const MainControls& ui, const SharedState& shared)
    : window_(window), ui_(ui), shared_(shared) {}

void Layout::ApplyRoundRegion(Form& window, int ellipseWidth, int ellipseHeight) {
    window.region = roundRegionFor(window.width(), window.height(), ellipseWidth, ellipseHeight);
}

// Each section may read what an earlier one placed.
void Layout::Form_Resize() {
    const double W = window_.width(), H = window_.height();
    placeLoginPage(W, H);
    // The clip region depends only on the size, so it is rebuilt on every resize with a 9 by 9
    // pixel corner ellipse.
    ApplyRoundRegion(window_, 9, 9);
    placeFrame(W, H);
    placeLoadingPages(W);
    placeLoggedInPages(W, H);
}

// The login page, and the loading pages' logo where the login page has its own.
void Layout::placeLoginPage(double W, double H) {
    const auto& l = ui_.login;
    Control& logo = *l.Logo;
    logo.setPicture(120);
    // The logo is centred at top 675. In a 3600-wide window, a 900-wide logo sits at left 1350.
    logo.move(W / 2 - logo.width / 2, 675);
    Control& loadingLogo = *ui_.loading.LoadingLogo;
    loadingLogo.setPicture(120);
    loadingLogo.move(W / 2 - logo.width / 2, 675);
    struct Box {
        Control *label, *border, *form, *text;
        double top;
    };
    for (const Box& b :
         {Box{l.UserName_Label, l.UserName_border, l.UserName_Form, l.UserName_Txt, 3000},
          Box{l.PassWord_Label, l.PassWord_border, l.PassWord_Form, l.PassWord_Txt, 3900}}) {
        b.label->move(525, b.top);
        // Each box nests three rectangles. The border is 2550 by 420, the form is inset 15 on each
        // side (2520 by 390), and the text is inset 75 and 90 and is 2370 wide.
        b.border->setRect(525, b.top + 300, 2550, 420);
        b.border->backColor = kSkin;
        b.form->setRect(15, 15, b.border->width - 30, b.border->height - 30);
        b.text->setRect(75, 90, b.form->width - 150, 210);
    }
    const Control& passBorder = *l.PassWord_border;
    Control& chk = *l.Chk_AutoLogin;
    Control& chkLabel = *l.LebAutoLogin;
    chk.backColor = kSkin;
    // The box and its label are centred as one group with a 45 gap. The group stands 150 below the
    // password border, at 4200 + 420 + 150 = 4770.
    chk.move(W / 2 - (chk.width + 45 + chkLabel.width) / 2,
             passBorder.top + passBorder.height + 150);
    chkLabel.move(chk.left + chk.width + 45, chk.top + 45);
    Control& login = *l.Login_Bot;
    login.setPicture(121);
    // The login button follows 750 below the password border, at 5370.
    login.move(W / 2 - login.width / 2, passBorder.top + passBorder.height + 750);
    // The three links keep to the bottom, 375 apart, and the last one is 450 above the window's
    // bottom edge.
    l.Jion_Label->move(525, H - 1200);
    l.RePass_Label->move(525, H - 825);
    l.Web_Label->move(525, H - 450);
}

// The nine frame images and the title buttons.
void Layout::placeFrame(double W, double H) {
    const auto& s = ui_.skin;
    Control& topLeft = *s.FormTop_Left;
    topLeft.setRect(0, 0, 3450, 390);
    topLeft.setPicture(shared_.TempLoginOk ? 1013 : 146);
    s.FormTop_Right->setRect(W - 60, 0, 60, 390);
    s.FormTop_Right->setPicture(148);
    // The top middle fills the space between the fixed 3450 left piece and the 60 right piece: W -
    // 3510, or 90 in a 3600 window.
    s.FormTop_Cennet->setRect(topLeft.width, 0, W - 3450 - 60, 390);
    s.FormTop_Cennet->setPicture(147);
    struct Slice {
        Control* c;
        double left, top, width, height;
        int bitmap;
    };
    // The bottom and side slices are 60 thick. The sides run from below the 390 title to above the
    // bottom, H - 450 high.
    const Slice slices[] = {
        {s.FormBottom_Left, 0, H - 60, 60, 60, 152},
        {s.FormBottom_Right, W - 60, H - 60, 60, 60, 154},
        {s.FormBottom_Cennet, 60, H - 60, W - 120, 60, 153},
        {s.FormCenent_Left, 0, 390, 60, H - 390 - 60, 149},
        {s.FormCenent_Right, W - 60, 390, 60, H - 390 - 60, 151},
        {s.FormCenent_Cennet, 60, 390, W - 60 - 60, H - 390 - 60, 150},
    };
    for (const Slice& slice : slices) {
        slice.c->setRect(slice.left, slice.top, slice.width, slice.height);
        slice.c->setPicture(slice.bitmap);
    }
    // The title buttons keep a fixed distance from the right edge, so they follow a change of
    // width.
    s.Bot_Min->move(W - 990, 30);
    s.Bot_Min->setPicture(108);
    s.Bot_Close->move(W - 555, 30);
    s.Bot_Close->setPicture(110);
}

void Layout::placeLoadingPages(double W) {
    const auto& l = ui_.loading;
    // Elements 1 to 8 are placed 240 apart from (W - 1830) / 2. In a 3600 window they run from 885
    // to 2565.
    for (int i = 1; i <= 8; ++i) l.Pic_Load[size_t(i)]->move((W - 1830) / 2 + 240 * (i - 1), 3300);
    // The status line spans the window between its side borders: its messages run to fourteen
    // characters (about 170 px), and its centred text keeps a short one in the middle.
    Control& status = *l.Login_Txt;
    // The status line is as wide as the window less both 60 borders, which placeFrame has already
    // set.
    status.width = W - 2 * ui_.skin.FormCenent_Left->width;
    status.move((W - status.width) / 2, 3675);
    Control& cancelLogin = *l.LoginClose_Bot;
    cancelLogin.move((W - cancelLogin.width) / 2, 4200);
    cancelLogin.setPicture(125);
    Control& cancelQuery = *l.SearchClose_Bot;
    // The cancel-query button takes exactly the cancel-login button's place.
    cancelQuery.move(cancelLogin.left, cancelLogin.top);
    cancelQuery.setPicture(137);
}

// The tool bar, the search frame with its table, the banner and the result frame.
void Layout::placeLoggedInPages(double W, double H) {
    const auto& s = ui_.search;
    const auto& r = ui_.result;
    const Control& topLeft = *ui_.skin.FormTop_Left;
    Control& mainLogo = *s.Main_Logo;
    mainLogo.move(150, topLeft.height + 150);
    mainLogo.setPicture(120);
    s.Info_UserName->move(mainLogo.left + mainLogo.width + 225, topLeft.height + 225);
    Control& tools = *s.ToolsTree;
    tools.backColor = kSkin;
    // The tool bar runs from 1920 down to 1410 above the bottom. In an 8550-high window it is 5220
    // high.
    tools.setRect(30, 1920, 555, H - 1920 - 1410);
    // Four 555-twip squares are stacked from the tool bar's top.
    for (int i = 1; i <= 4; ++i) {
        Control& b = *s.ToolsTree_Bot[size_t(i)];
        b.top = 555 * (i - 1);
        b.width = 555;
        b.height = 555;
    }
    Control& search = *s.Frame_Search;
    // The search frame starts right of the tool bar at 585 and ends 30 twips short of the window's
    // right edge.
    search.setRect(tools.left + tools.width, tools.top, W - tools.width - 60, tools.height);
    Control& table = *s.Frame_Table;
    table.setRect(0, 600, search.width, tools.height - 600);
    Control& bar = *s.Frame_TableBar;
    Control& box = *s.Frame_TableBox;
    // The box is a fixed 9000 high, 20 rows of 450. It is narrower than the table by the bar's
    // width, and the bar scrolls it within the table.
    box.setRect(0, 0, table.width - bar.width, 9000);
    box.backColor = kWhite;
    bar.setRect(table.width - bar.width, 0, bar.width, table.height);
    Control& searchBorder = *s.SearchForm_border;
    searchBorder.setRect(75, 75, search.width - 150, 420);
    Control& searchForm = *s.SearchForm_Form;
    searchForm.setRect(15, 15, searchBorder.width - 30, searchBorder.height - 30);
    s.SearchForm_Text->setRect(75, 90, 1905, 210);
    s.SearchDapan_shanghai->move(searchForm.width - 750, 30);
    s.SearchDapan_shanghai->setPicture(133);
    s.SearchDapan_shenzhen->move(searchForm.width - 390, 30);
    s.SearchDapan_shenzhen->setPicture(135);
    Control& ad = *ui_.WebAD;
    ad.width = 3300;
    ad.height = 1200;
    // The banner is centred, with its bottom 105 above the window's bottom.
    ad.move((W - ad.width) / 2, H - ad.height - 105);
    Control& results = *r.Frame_results;
    // The results frame covers the same rectangle as the search frame.
    results.setRect(search.left, tools.top, search.width, tools.height);
    r.Line1->x1 = 75;
    r.Line1->x2 = results.width - 75;
    Control& closeResults = *r.Bot_CloseSearchMain;
    closeResults.move(results.width - closeResults.width - 75, 180);
    closeResults.setPicture(139);
    // These heights follow the window with fixed margins. In an 8550 window they come to 2865 and
    // 2325.
    r.Shape1->height = H - 1725 - 3960;
    r.SearchGp_Info->height = H - 1725 - 4500;
    r.SearchGp_Time->top = results.height - 240;
    ui_.WebQuestion->height = search.height;
}

}  // namespace vantorel
