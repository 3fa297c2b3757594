#include "link/LoginLink.h"

#include "app/Input.h"
#include "ui/chrome/Skin.h"
#include "ui/message/MessageWindow.h"
#include "ui/pages/PageSwitcher.h"
#include "ui/pages/WebLinks.h"
#include "wire/Gbk.h"
#include "wire/Md5.h"
#include "wire/Protocol.h"

#include <QStringList>

namespace vantorel {

LoginLink::LoginLink(const MainControls& ui, SharedState& shared, Timers timers, DatagramLink& link,
                     LocalDatabase& database, PageSwitcher& pages, MessageWindow& messages,
                     ServiceAddress service)
    : ui_(ui),
      shared_(shared),
      timers_(timers),
      link_(link),
      database_(database),
      pages_(pages),
      messages_(messages),
      service_(std::move(service)) {}

void LoginLink::configure() {
    link_.configure(service_.loginHost, service_.loginPort);
}

QString LoginLink::passwordDigest() const {
    const QString text = ui_.login.PassWord_Txt->text();
    return shared_.TempAutoLogin == u"Yes" ? text : Md5Digest(text);
}

void LoginLink::Login_Bot_Click() {
    const QString account = ui_.login.UserName_Txt->text();
    // A "|" would shift the fields of the request; the box refuses it, this guards a restored one.
    if (account.contains(u'|')) return;
    const QString request =
        QStringLiteral("Login|") + account + u'|' + passwordDigest() + u'|' + kClientVersion;
    link_.send(toGbk(request));
    pages_.ShowPage(QStringLiteral("LoadingPage"));
}

void LoginLink::Link_DataArrival(const QByteArray& datagram, bool fromServer) {
    // Only the login server may probe, refuse or push: anything else could take the window over.
    if (!fromServer) return;
    const QStringList fields = fromGbk(datagram).split(u'|');
    const QString& kind = fields[0];
    auto field = [&](int i) { return i < fields.size() ? fields[i] : QString(); };

    if (kind == u"TestLogin") {
        link_.send(toGbk(QStringLiteral("TestLogin|") + field(1)));
    } else if (kind == u"Err") {
        const QString code = field(1);
        Control& status = *ui_.loading.Login_Txt;
        if (code == u"Password") status.setText(QStringLiteral("帐户与密码错误，请重试"));
        if (code == u"Style") status.setText(QStringLiteral("账户状态异常，请联系销售商"));
        if (code == u"ErrCode") {
            status.setText(WebLinks::tooOldText());
            status.foreColor = kCyan;
        } else {
            status.foreColor = kWhite;
        }
        if (code == u"Users") {
            pages_.ShowPage(QStringLiteral("LoadingPage"));
            status.setText(QStringLiteral("有另一用户在异地登录"));
        }
        timers_.PlayFlash.setEnabled(false);
        timers_.Timer_Monitor.setEnabled(false);
    } else if (kind == u"LoginOk") {
        ui_.search.Info_UserName->setText(QStringLiteral("帐号: ") +
                                          ui_.login.UserName_Txt->text());
        shared_.TempLoginOk = true;
        ui_.skin.FormTop_Left->setPicture(1013);
        pages_.ShowPage(QStringLiteral("SearchMainPage"));
        saveLogin();
    } else if (kind == u"Msg") {
        // Without a message number there is no page to show.
        if (fields.size() >= 3) messages_.ShowMessageWindow(field(1), field(2));
    }
}

void LoginLink::Timer_Monitor_Timer() {
    ui_.loading.Login_Txt->setText(QStringLiteral("连接超时，请重试。"));
    timers_.Timer_Monitor.setEnabled(false);
    timers_.PlayFlash.setEnabled(false);
}

// ---- the login panel ---------------------------------------------------------------------------

void LoginLink::restoreSavedLogin() {
    const std::optional<SystemRow> row = database_.readSystem();
    if (!row || row->autoLogin != u"Yes") return;
    ui_.login.Chk_AutoLogin->setValue(1);
    ui_.login.UserName_Txt->setText(row->userName.value_or(QString()));
    ui_.login.PassWord_Txt->setText(row->passWord.value_or(QString()));
    shared_.TempAutoLogin = QStringLiteral("Yes");
}

// The digest logs in by itself, so it is kept only when the user asked to save the password.
void LoginLink::saveLogin() {
    const bool keep = ui_.login.Chk_AutoLogin->value() == 1;
    database_.saveLogin(keep ? QStringLiteral("Yes") : QStringLiteral("No"),
                        keep ? passwordDigest() : QString(), ui_.login.UserName_Txt->text());
}

// The digest takes one byte per character, so the password box holds ASCII only; the account box
// refuses the field separator of the protocol.
bool LoginLink::refused(const Control& box, QChar ch) const {
    if (&box == ui_.login.PassWord_Txt) return ch.unicode() > 0x7F;
    return ch == u'|';
}

// A key that types a character counts as typing, whatever it does to the text: Enter or Ctrl+C in
// the account box give up a restored digest as surely as a letter.
bool LoginLink::keyPress(Control& box, QChar ch) {
    if (&box == ui_.login.PassWord_Txt) {
        if (ch == kCharReturn) {
            Login_Bot_Click();
            return true;
        }
        // Undo cannot show what it brings back in a masked box; it empties the box instead.
        if (ch == kCharUndo) {
            typed(box, QString());
            return true;
        }
        shared_.TempAutoLogin = QStringLiteral("No");
        return refused(box, ch);
    }
    typed(box, box.text());
    return refused(box, ch);
}

// An edit without a key the model saw (Delete, paste or drop with the mouse, an input method)
// counts as typing when it changes the text.
void LoginLink::userEdited(Control& box, const QString& text) {
    QString kept;
    for (QChar ch : text)
        if (!refused(box, ch)) kept += ch;
    if (kept != box.text()) typed(box, kept);
}

void LoginLink::typed(Control& box, const QString& text) {
    // A changed account wants its password typed again.
    if (&box == ui_.login.UserName_Txt) ui_.login.PassWord_Txt->setText(QString());
    shared_.TempAutoLogin = QStringLiteral("No");
    box.setText(text);
}

}  // namespace vantorel
