#pragma once
// The dialog in which the author of a catalogue report picks the menu folders that offer it. The
// answer is the COLLMENU text: IDMENU values joined by ";".

#include "core/menu/DBMenu.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTreeWidget;

namespace corvan {

// The ids of a COLLMENU text in its order; stops at the first piece that is not a whole number
// (ok false then, with the ids read before it).
QList<qint64> LeggiCollMenu(const QString& list, bool* ok = nullptr);
// The answer of "Applica" for the ids of the selected nodes in tree order: each put in front, so the
// text runs in the reverse order, without a final ";". The dialog then adds, in their order, the
// incoming ids that are no node of the user's tree.
QString ComponiCollMenu(const QList<qint64>& idsInTreeOrder);

class TFormCollMenuFrasko : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog for the list; after "Applica" (result 1) the list holds the new one, after a
    // cancel (result 2) it is emptied.
    static int ShowForm(QString& collMenu);

    explicit TFormCollMenuFrasko(const QString& collMenu, QWidget* parent = nullptr);

    // Empty when the user's nodes could be read; else why not.
    QString LoadError() const { return m_error; }
    QString Answer() const { return m_answer; }
    void ApplicaClick();

    QTreeWidget* TreeMenu = nullptr;
    QPushButton* BtnApplica = nullptr;
    QPushButton* BtnAnnulla = nullptr;

private:
    void load();
    void mark(const QString& collMenu);

    TDBMenu m_menu;
    QString m_answer;
    QString m_error;
    QList<qint64> m_unseen; // ids of the incoming list that are no node of this user's tree
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan
