#pragma once
// TCVStatusBar: a status bar made of named panels, as the forms' status lines are (rights, user, mode,
// hint ...). Each panel is a label; the last one may stretch.

#include <QLabel>
#include <QStatusBar>

namespace corvan::controls {

class TCVStatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit TCVStatusPanel(QWidget* parent = nullptr);
    // Fixed width in pixels; 0 lets the panel take the room that is left.
    void SetPanelWidth(int width);
    int PanelWidth() const { return m_width; }
    // Shows a text; the mode words of the forms ("VISTE", "RICERCA", "INSERIMENTO", "MODIFICA") in
    // the language of the moment, also after a language change.
    void setText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    int m_width = 0;
    QString m_mode; // the mode word shown, in the source language
};

class TCVStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TCVStatusBar(QWidget* parent = nullptr);

    int PanelCount() const { return m_panels.size(); }
    TCVStatusPanel* Panel(int index) const;
    TCVStatusPanel* PanelByName(const QString& name) const;
    TCVStatusPanel* AddPanel(const QString& name = QString(), int width = 0);
    void DeletePanel(int index);
    // A panel's room for a control (the wait frame's animation sits there).
    void SetPanelWidget(int index, QWidget* widget);

private:
    QList<TCVStatusPanel*> m_panels;
};

} // namespace corvan::controls
