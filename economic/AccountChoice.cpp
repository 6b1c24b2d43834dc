/*
 * Runs three chained look-ups in which a choice decides the rows offered one level down. A change
 * signal from a combo clears the levels below, reopens their queries with the new keys, redraws
 * the names and then reports Changed. The getters check a combo's value against the open rows, so
 * a value not listed there reads as empty. ShowLine fills the same combos from a stored line with
 * Changed held back. Queries, data sources and widgets have this widget as parent, which ties
 * their lifetime to it.
 */
#include "economic/AccountChoice.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "economic/PrimaNotaReg.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

namespace corvan::economic {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The value of a look-up when its rows hold it; empty otherwise.
QString Known(const controls::TCVDBLookupCombo* combo, TCVOraQuery* rows, const QString& field)
{
    const QString v = combo->LookupValue().trimmed();
    return !v.isEmpty() && rows->active() && rows->locate(field, v) ? v : QString();
}

// The locate has to come before fieldByName, which reads from the row it found. An empty key, a
// closed query or an unknown key gives an empty label.
QString NameOf(TCVOraQuery* rows, const QString& keyField, const QString& key, const QString& nameField)
{
    if (key.isEmpty() || !rows->active() || !rows->locate(keyField, key))
        return QString();
    return rows->fieldByName(nameField)->displayText();
}

} // namespace

TAccountChoice::TAccountChoice(TCVOraSession* session, QWidget* parent) : QWidget(parent)
{
    const auto query = [&](const char* name, const QString& sql, const QString& key, const QString& language) {
        auto* q = new TCVOraQuery(session, sql, this);
        q->setObjectName(L(name));
        q->setKeyFields(key);
        q->setMultiLanguageFields({language});
        return q;
    };
    QMastri = query("QMastri", L("SELECT * FROM VWFRMCFMASTRICONTABECONOMICA ORDER BY MASTRO"), L("MASTRO"), L("DESMASTRO"));
    // Rows with a CAPOMASTRO or CAPOCONTO are sub-accounts and are kept out here; the next query
    // offers them under their head account.
    QConti = query("QConti",
                   L("SELECT * FROM VWPRNCFCONTICONTABECONOMICA WHERE CAPOCONTO IS NULL AND CAPOMASTRO IS NULL AND MASTRO = :MASTRO "
                     "ORDER BY CONTO"),
                   L("CONTO"), L("DESCONTO"));
    QSottoConti = query("QSottoConti",
                        L("SELECT * FROM VWPRNCFCONTICONTABECONOMICA WHERE CAPOMASTRO = :MASTRO AND CAPOCONTO = :CONTO ORDER BY CONTO"),
                        L("CONTO"), L("DESCONTO"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // Combo and labels come in as references to pointers, so the lambda fills the members
    // themselves. Row 0 is keyed by MASTRO, the other two by CONTO.
    const auto row = [&](int r, const char* name, controls::TCVDBLookupCombo*& combo, QLabel*& caption, QLabel*& des, TCVOraQuery* q,
                         const char* nameField) {
        caption = new QLabel(this);
        combo = new controls::TCVDBLookupCombo(this);
        combo->setObjectName(L(name));
        combo->SetLookupTable(new TDataSource(q, this));
        combo->SetLookupField(r == 0 ? L("MASTRO") : L("CONTO"));
        // headed by words, not by the view's column names
        static const char* const codeTitles[] = {QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Mastro"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Conto"),
                                                 QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Sottoconto")};
        combo->SetSelected({(r == 0 ? L("MASTRO") : L("CONTO")) + L("\t8\t") + L(codeTitles[r]),
                            L(nameField) + L("\t30\t") + L(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione"))});
        des = new QLabel(this);
        // The name is derived from the combo's: "CBConto" gives "LblDesConto".
        des->setObjectName(QString::fromUtf8(name).replace(L("CB"), L("LblDes")));
        caption->setBuddy(combo);
        grid->addWidget(caption, r, 0);
        grid->addWidget(combo, r, 1);
        grid->addWidget(des, r, 2);
    };
    row(0, "CBMastro", CBMastro, LblMastro, LblDesMastro, QMastri, "DESMASTRO");
    row(1, "CBConto", CBConto, LblConto, LblDesConto, QConti, "DESCONTO");
    row(2, "CBSottoConto", CBSottoConto, LblSottoConto, LblDesSottoConto, QSottoConti, "DESCONTO");
    grid->setColumnStretch(2, 1);
    CBMastro->SetMandatory(true);
    CBConto->SetMandatory(true);
    connect(CBMastro, &controls::TCVDBLookupCombo::OnChange, this, [this] { ledgerChanged(); });
    connect(CBConto, &controls::TCVDBLookupCombo::OnChange, this, [this] { accountChanged(); });
    // Nothing hangs on the sub-account, so there is no query to reopen.
    connect(CBSottoConto, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        showNames();
        if (!m_filling)
            emit Changed();
    });
    // The ledgers need no parameter and can be opened at once; the other two queries wait until a
    // choice supplies theirs.
    if (session)
        QMastri->open();
    retranslateUi();
}

QString TAccountChoice::Ledger() const { return Known(CBMastro, QMastri, L("MASTRO")); }
QString TAccountChoice::Account() const { return Known(CBConto, QConti, L("CONTO")); }
QString TAccountChoice::SubAccount() const { return Known(CBSottoConto, QSottoConti, L("CONTO")); }
QString TAccountChoice::StoredAccount() const { return SubAccount().isEmpty() ? Account() : SubAccount(); }

// Closing comes first, so with no parent key the query stays closed and Known answers empty
// instead of matching rows of the previous choice. The account matters for QSottoConti alone.
void TAccountChoice::reopen(TCVOraQuery* q, const QString& ledger, const QString& account)
{
    q->close();
    if (ledger.isEmpty() || (q == QSottoConti && account.isEmpty()))
        return;
    q->paramByName(L("MASTRO")).setValue(ledger);
    if (q == QSottoConti)
        q->paramByName(L("CONTO")).setValue(account);
    q->open();
}

void TAccountChoice::ledgerChanged()
{
    CBConto->SetLookupValue(QString());
    CBSottoConto->SetLookupValue(QString());
    reopen(QConti, Ledger(), QString());
    // Empty keys merely close the sub-accounts, since no account is chosen yet under the new
    // ledger.
    reopen(QSottoConti, QString(), QString());
    showNames();
    if (!m_filling)
        emit Changed();
}

void TAccountChoice::accountChanged()
{
    CBSottoConto->SetLookupValue(QString());
    reopen(QSottoConti, Ledger(), Account());
    showNames();
    if (!m_filling)
        emit Changed();
}

void TAccountChoice::showNames()
{
    LblDesMastro->setText(NameOf(QMastri, L("MASTRO"), Ledger(), L("DESMASTRO")));
    LblDesConto->setText(NameOf(QConti, L("CONTO"), Account(), L("DESCONTO")));
    LblDesSottoConto->setText(NameOf(QSottoConti, L("CONTO"), SubAccount(), L("DESCONTO")));
}

// With a head ledger the stored account goes into the third combo and the heads into the first
// two: ledger 5, account 12 with heads 3 and 7 shows 3, 7, 12. Without one it shows 5, 12 and an
// empty sub-account.
void TAccountChoice::ShowLine(const QString& ledger, const QString& account, const QString& headLedger, const QString& headAccount)
{
    // Keeps the change handlers from emitting Changed while a stored line is being displayed.
    m_filling = true;
    const bool sub = !headLedger.trimmed().isEmpty();
    // Filled from the top down, because a change of ledger or account clears what lies below it;
    // in the reverse order the lower values would be lost.
    CBMastro->SetLookupValue(sub ? headLedger.trimmed() : ledger.trimmed());
    CBConto->SetLookupValue(sub ? headAccount.trimmed() : account.trimmed());
    CBSottoConto->SetLookupValue(sub ? account.trimmed() : QString());
    showNames();
    m_filling = false;
}

void TAccountChoice::Clear() { ShowLine(QString(), QString(), QString(), QString()); }

void TAccountChoice::SetReadOnly(bool on)
{
    for (controls::TCVDBLookupCombo* c : {CBMastro, CBConto, CBSottoConto})
        c->setEnabled(!on);
}

void TAccountChoice::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void TAccountChoice::retranslateUi()
{
    LblMastro->setText(tr("Mastro"));
    LblConto->setText(tr("Conto"));
    LblSottoConto->setText(tr("Sotto Conto"));
}

} // namespace corvan::economic
