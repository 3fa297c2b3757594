#pragma once

#include <QString>

namespace vantorel {

// The main window's shared state: the variables several subsystems read and write. Everything
// else a subsystem needs is its own.
struct SharedState {
    QString TempWindowPosition;  // dock position: "左", "右", "上" or "中" (not docked)
    QString TempWindowCtrl;    // a docked window is "是" slid out of sight or "否" on the screen
    qint16 TempWindowNum = 0;  // step of a running slide
    qint16 MaxMeWidth = 0;     // horizontal slide distance in twips
    qint16 TempClickMun = 0;   // selected row of the stock table, 0 for none
    qint16 TempMoveMun = 0;    // row under the mouse
    qint16 SearchNum = 0;      // row picked with the arrow keys among the search results
    qint16 SearchNumAll = 0;   // rows the last search found
    qint16 TempPlayNum = 0;    // frame of the loading animation
    QString TempPlayFx;        // its direction, "右" or "左"
    QString TempAutoLogin;     // "Yes" while the password box holds the saved digest
    bool TempLoginOk = false;  // logged in: decides the title picture
};

}  // namespace vantorel
