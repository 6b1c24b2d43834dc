/*
 * Turns a rights string into flags, a readable text and a colour, and shows them in a form's
 * status bar. ShowRightsAndUser drives the display: the string becomes text and colour, and the
 * colour text becomes the panel's background. It finds its panels by position, so AddRightsPanels
 * has to have added the rights panel first and the user's second.
 */
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"

#include "core/controls/CVStatusBar.h"

#include <QCoreApplication>
#include <QLabel>

namespace corvan::table {

TRights TRights::FromText(const QString& rights)
{
    TRights r;
    const QString s = rights.left(5);
    // A missing position counts as "0", so "11" grants read and insert only.
    auto at = [&](int i) { return i < s.size() && s.at(i) == QLatin1Char('1'); };
    // Read before the early return: "000001" gives special and nothing else.
    r.special = rights.size() > 5 && rights.at(5) == QLatin1Char('1');
    if (!at(0))
        return r;
    r.read = true;
    r.insert = at(1);
    r.modify = at(2);
    r.del = at(3);
    r.print = at(4);
    return r;
}

TPermissionsText PermissionsToText(const QString& rights)
{
    // The cut lets "111111" still match full control below.
    const QString s = rights.left(5);
    if (s.isEmpty() || s.at(0) != QLatin1Char('1'))
        return {};
    if (s == QLatin1String("11111"))
        return {QCoreApplication::translate("corvan::table::Permissions", "Controllo Completo"), QStringLiteral("$00BBCFA7")};
    // The names are only marked here and translated on each call, so they follow the language then
    // loaded.
    static const char* const names[5] = {QT_TRANSLATE_NOOP("corvan::table::Permissions", "Lettura"),
        QT_TRANSLATE_NOOP("corvan::table::Permissions", "Inserimento"), QT_TRANSLATE_NOOP("corvan::table::Permissions", "Modifica"),
        QT_TRANSLATE_NOOP("corvan::table::Permissions", "Cancellazione"), QT_TRANSLATE_NOOP("corvan::table::Permissions", "Stampa")};
    QStringList granted;
    for (int i = 0; i < s.size(); ++i)
        if (s.at(i) == QLatin1Char('1'))
            granted.append(QCoreApplication::translate("corvan::table::Permissions", names[i]));
    TPermissionsText out;
    // The first character is "1" by now, so a single right can only be read: "10000" gives "Solo
    // Lettura", "10010" gives "Lettura, Cancellazione".
    out.text = granted.size() == 1 ? QCoreApplication::translate("corvan::table::Permissions", "Solo ") + granted.first()
                                   : granted.join(QStringLiteral(", "));
    const TRights r = TRights::FromText(s);
    // Printing does not affect the colour: "10001" is coloured like "10000".
    out.colour = (r.insert || r.modify || r.del) ? QStringLiteral("$00D5F9F8") : QStringLiteral("$00B5DBF4");
    return out;
}

QColor ColourFromText(const QString& colour)
{
    if (colour.size() != 9 || !colour.startsWith(QLatin1Char('$')))
        return {};
    bool ok = false;
    // Skips "$00"; "$00D5F9F8" leaves D5F9F8, whose lowest byte F8 is red, then F9 green and D5
    // blue.
    const uint bgr = colour.mid(3).toUInt(&ok, 16);
    if (!ok)
        return {};
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void ShowRightsPanel(QLabel* panel, const QString& rights)
{
    const TPermissionsText p = PermissionsToText(rights);
    panel->setText(p.text);
    const QColor c = ColourFromText(p.colour);
    // Without read right the colour is invalid, and switching the fill off hides one set by an
    // earlier call.
    panel->setAutoFillBackground(c.isValid());
    if (c.isValid()) {
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, c);
        panel->setPalette(pal);
    }
}

QString UserPanelText(const QString& user, UserBlanks blanks)
{
    return (blanks == UserBlanks::Two ? QCoreApplication::translate("corvan::table::RightsPanel", "UTENTE :  ")
                                      : QCoreApplication::translate("corvan::table::RightsPanel", "UTENTE : "))
        + user;
}

void AddRightsPanels(controls::TCVStatusBar* bar, const TRightsBarLayout& layout)
{
    bar->AddPanel(layout.rightsPanel, layout.rightsWidth);
    bar->AddPanel(QStringLiteral("Utente"), layout.userWidth);
    if (!layout.modePanel.isEmpty())
        bar->AddPanel(layout.modePanel, layout.modeWidth);
}

controls::TCVStatusBar* NewRightsStatusBar(QWidget* parent, const TRightsBarLayout& layout, const QString& name)
{
    auto* bar = new controls::TCVStatusBar(parent);
    bar->setObjectName(name);
    AddRightsPanels(bar, layout);
    return bar;
}

void ShowRightsAndUser(controls::TCVStatusBar* bar, const QString& rights, const QString& user, UserBlanks blanks)
{
    ShowRightsPanel(bar->Panel(0), rights);
    bar->Panel(1)->setText(UserPanelText(user, blanks));
}

} // namespace corvan::table
