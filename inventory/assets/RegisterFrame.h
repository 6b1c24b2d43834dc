#pragma once
// What the asset registers (movable, intangible, real estate, deeds) share around their pages: the
// form with its modes, rights and moves through the list, asking before a card entered or changed is
// left; the command row (the register's own commands, then the moves and the exit) and the status bar
// of rights, user and mode.

#include "core/controls/Captions.h"
#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "core/table/Permissions.h"

#include <QDialog>
#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace corvan::inventory {

class TRegisterForm : public QDialog {
    Q_OBJECT
public:
    static inline const QString ModeViste = QStringLiteral("VISTE");
    static inline const QString ModeRicerca = QStringLiteral("RICERCA");
    static inline const QString ModeInserimento = QStringLiteral("INSERIMENTO");
    static inline const QString ModeModifica = QStringLiteral("MODIFICA");

    QString Mode() const { return m_mode; }
    // Moves the list (first, prior, next, last) while browsing; outside "VISTE" the card follows.
    enum class Passo { Primo, Precedente, Successivo, Ultimo };
    void Naviga(Passo passo);

    QPushButton *BtnFirst = nullptr, *BtnPrior = nullptr, *BtnNext = nullptr, *BtnLast = nullptr;

protected:
    TRegisterForm(const QString& caption, const QString& user, const QString& rights, QWidget* parent);

    // Runs the form modally, or under the tests' driver in place of the modal loop and then left as a
    // close leaves it.
    template <class Form, class Driver>
    static void Run(Form& form, const Driver& driver)
    {
        if (!driver) {
            form.exec();
            return;
        }
        driver(form);
        static_cast<TRegisterForm&>(form).chiudi();
    }

    // The list the moves go through, and the card loaded from its row after a move outside "VISTE".
    virtual TCVOraQuery* navigationList() const = 0;
    virtual void followList() = 0;
    // The commands set again after a move: the moves alone unless the register says otherwise.
    virtual void afterMove() { abilitaNavigazione(); }
    // The four moves on the list's row, while browsing.
    void abilitaNavigazione();
    void connectMoves();

    // Whether the form may close: asks in "INSERIMENTO" and "MODIFICA", then leaves the card.
    virtual bool chiudi() = 0;
    // What the register does once it closes.
    virtual void closed() {}
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    QString m_caption, m_user, m_rightsText;
    table::TRights m_rights;
    QString m_mode;

private:
    bool m_closing = false;
};

struct RegisterCommand {
    QPushButton*& button;
    const char* name;
    const char* caption; // QT_TR_NOOP in the register's own context
};

// The row: `commands`, a stretch, then `moves`; the captions are translated by the register's tr.
QHBoxLayout* RegisterCommandRow(QWidget* owner, TrFunction tr, std::initializer_list<RegisterCommand> commands,
                                std::initializer_list<RegisterCommand> moves);

// "Autorizzazione" and "Utente" of 200 and the mode's panel "Stato" of 120, with the rights on their
// colour and "UTENTE :  " and the user.
controls::TCVStatusBar* RegisterStatusBar(QWidget* owner, const QString& rights, const QString& user);

} // namespace corvan::inventory
