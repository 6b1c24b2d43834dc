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
#include <QStringList>
#include <QVariantHash>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

// the widgets the registers' pages are made of
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace corvan::report {
class Document;
}

namespace corvan::inventory {

// the data modules the registers read their lists and look-ups from
class TDMImmateriali;
class TDMInventario;
class TDMPatrimonio;
class TDMStampeInv;
class TDMVwInventario;
class TDMVwPatrimonio;

struct RegisterCommand {
    QPushButton*& button;
    const char* name;
    const char* caption; // QT_TR_NOOP in the register's own context
};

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

    // The commands every register has, run by the buttons of its row.
    virtual void Ricerche() = 0;
    virtual void Inserimento() = 0;
    virtual void Modifica() = 0;
    virtual void Cancella() = 0;
    virtual void Abbandona() = 0;
    virtual bool Conferma() = 0;

    QPushButton *BtnRicerche = nullptr, *BtnInserimento = nullptr, *BtnModifica = nullptr, *BtnCancella = nullptr,
                *BtnAbbandona = nullptr, *BtnConferma = nullptr, *BtnEsci = nullptr;
    QPushButton *BtnFirst = nullptr, *BtnPrior = nullptr, *BtnNext = nullptr, *BtnLast = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    // A register named `name` with the caption as its title; one that fills the screen puts the
    // general queries back first.
    enum class Window { Normal, Maximized };
    TRegisterForm(const char* name, const QString& caption, const QString& user, const QString& rights, QWidget* parent,
                  Window window = Window::Normal);

    // The object names of the standard buttons where a register names them otherwise, and where its
    // search stands.
    struct RowNames {
        const char* search = "BtnRicerche";
        const char* abandon = "BtnAbbandona";
        const char* exit = "BtnEsci";
        bool searchAfterEdits = false; // after "Inserimento" and "Modifica"
        // the captions of the search, the new card and leaving it, which registers translate each their own way
        const char* captions[3] = {};
    };
    // From the top: the command row (the standard commands, the register's `own`, a stretch, its
    // `beforeMoves`, the moves and the exit; its own captions by its tr), the register's pages named
    // `pages` and filled by `build`, and the status bar; the standard commands and the moves are put
    // on their buttons.
    QStackedWidget* buildFrame(TrFunction tr, const char* pages, const RowNames& names, std::initializer_list<RegisterCommand> own,
                               std::initializer_list<RegisterCommand> beforeMoves, const std::function<void(QStackedWidget*)>& build);
    // What the button "Abbandona" runs: the command itself unless the register asks first.
    virtual void abbandonaRichiesta() { Abbandona(); }
    // The commands above by mode and rights: the search and the new or changed card while browsing,
    // the deletion in "MODIFICA", leaving and saving while a card is entered or changed.
    void abilitaComandi();
    // The digit of the session's language for a print ('0' without a session).
    static QChar SessionLanguage();
    void preview(const std::shared_ptr<report::Document>& document);
    // A stored function on the program's session; false when it failed or there is none.
    static bool call(const QString& package, const QString& function, QStringList& args);
    static bool call(const char* package, const char* function, QStringList& args);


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

    // Whether the form may close: in "INSERIMENTO" and "MODIFICA" only once the user agrees to leave
    // the card, which is then left.
    bool chiudi();
    virtual bool chiediAbbandono() = 0;
    // By default the lock held is released and the list shown again.
    virtual void lasciaScheda();

    // The row `id` locked through `entity`'s RLkDph of `package` with the stamp the form read, held in
    // m_locked until it is released through the same entity's Rls (or a write of it ends the lock).
    bool bloccaRiga(const char* package, const QString& entity, const QString& id, const QString& stamp);
    void rilascia();
    QString m_locked;
    // What the register does once it closes.
    virtual void closed() {}
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    // The captions again on a change of language, once the frame is built.
    virtual void retranslateUi() = 0;
    void changeEvent(QEvent* event) override;

    QString m_caption, m_user, m_rightsText;
    table::TRights m_rights;
    QString m_mode;

private:
    bool m_closing = false;
    QString m_lockPackage, m_lockEntity;
};

// A register `Form` with its menu entry and the tests' driver, which gives back `Result`.
template <class Form, class Result = void>
class TRegister : public TRegisterForm {
public:
    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<Result(Form&)>;
    static Driver SetDriver(Driver driver) { return std::exchange(s_driver, std::move(driver)); }
    // Tests take the register's prints in place of the preview; returns the previous taker.
    using PrintOutput = std::function<void(const std::shared_ptr<report::Document>&)>;
    static PrintOutput SetPrintOutput(PrintOutput output) { return std::exchange(s_printOutput, std::move(output)); }
    // The menu's entry: the form run modally, or under the driver.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights)
    {
        Form form(caption, user, rights);
        Run(form, s_driver);
    }

protected:
    using TRegisterForm::TRegisterForm;
    // A print made (none: nothing to show) to the tests' taker, else to the preview.
    std::shared_ptr<report::Document> mostraStampa(std::shared_ptr<report::Document> document)
    {
        if (document && s_printOutput)
            s_printOutput(document);
        else if (document)
            preview(document);
        return document;
    }
    static inline Driver s_driver;
    static inline PrintOutput s_printOutput;
};

// The conditions of a search on a register's list, every value a bound parameter: what the user typed
// never becomes SQL text.
struct SearchFilter {
    QStringList where;
    QVariantHash values;
    void add(const QString& condition, const char* name, const QVariant& value);
    // The list closed, filtered by the conditions, its parameters bound and opened again.
    void apply(TCVOraQuery* list) const;
};

// The search panel's state filter: radio buttons "RGStatoFlt<n>" of `group` in a row, each with its
// value (caption by the register's tr), the first checked.
QHBoxLayout* StateFilterRow(QWidget* parent, QButtonGroup* group, std::initializer_list<std::pair<const char*, const char*>> states,
                            TrFunction tr);
// "Visualizza tutti" (checkable) and the search's apply button at the two ends of a row.
QHBoxLayout* SearchButtonsRow(QWidget* parent, const RegisterCommand& all, const RegisterCommand& apply, TrFunction tr);

// "Autorizzazione" and "Utente" of 200 and the mode's panel "Stato" of 120, with the rights on their
// colour and "UTENTE :  " and the user.
controls::TCVStatusBar* RegisterStatusBar(QWidget* owner, const QString& rights, const QString& user);

// A menu command's open procedure `name` on a form's ShowForm(caption, user, rights).
void RegisterMenuForm(const char* name, void (*show)(const QString& caption, const QString& user, const QString& rights));

} // namespace corvan::inventory
