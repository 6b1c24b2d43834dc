#pragma once
// The status panel "Autorizzazione" of a form: the text of its rights on the background of their
// colour (PermissionsToText); beside it the user's panel and, on edit forms, the mode's.

#include <QString>

class QLabel;
class QWidget;

namespace corvan::controls {
class TCVStatusBar;
}

namespace corvan::table {

void ShowRightsPanel(QLabel* panel, const QString& rights);

// Forms differ only in the blanks after the colon of "UTENTE :"; each keeps the one it has always shown.
enum class UserBlanks { One, Two };

// "UTENTE : " (or "UTENTE :  ") then the user, in the language of the moment.
QString UserPanelText(const QString& user, UserBlanks blanks = UserBlanks::One);

// The panels of an edit form's status bar: "Autorizzazione", "Utente" and, when modePanel is not empty,
// the mode's. A width of 0 lets that panel take the room that is left.
struct TRightsBarLayout {
    int rightsWidth = 180;
    int userWidth = 180;
    QString modePanel = QStringLiteral("Stato");
    int modeWidth = 0;
    QString rightsPanel = QStringLiteral("Autorizzazione");
};
void AddRightsPanels(controls::TCVStatusBar* bar, const TRightsBarLayout& layout = {});
// A status bar with those panels.
controls::TCVStatusBar* NewRightsStatusBar(QWidget* parent, const TRightsBarLayout& layout = {},
                                           const QString& name = QStringLiteral("StatusBar"));

// The rights in the first panel and the user in the second; called again on a language change.
void ShowRightsAndUser(controls::TCVStatusBar* bar, const QString& rights, const QString& user,
                       UserBlanks blanks = UserBlanks::One);

} // namespace corvan::table
