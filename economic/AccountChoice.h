#pragma once
// TAccountChoice: the ledger, account and sub-account of a journal line, each a look-up over the
// economic chart with its name beside it. Choosing a ledger offers its accounts, an account its
// sub-accounts; a change clears what hangs on it. A line stores the sub-account when one is chosen,
// else the account.

#include <QWidget>

class QLabel;

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSource;
namespace controls {
class TCVDBLookupCombo;
}
}

namespace corvan::economic {

class TAccountChoice : public QWidget {
    Q_OBJECT
public:
    TAccountChoice(TCVOraSession* session, QWidget* parent = nullptr);

    QString Ledger() const;
    QString Account() const;
    QString SubAccount() const;
    // What a line stores: the sub-account when chosen, else the account.
    QString StoredAccount() const;
    // A stored line: with CAPOMASTRO the stored account is a sub-account of CAPOMASTRO / CAPOCONTO.
    void ShowLine(const QString& ledger, const QString& account, const QString& headLedger, const QString& headAccount);
    void Clear();
    void SetReadOnly(bool on);

    controls::TCVDBLookupCombo *CBMastro = nullptr, *CBConto = nullptr, *CBSottoConto = nullptr;
    QLabel *LblMastro = nullptr, *LblConto = nullptr, *LblSottoConto = nullptr;
    QLabel *LblDesMastro = nullptr, *LblDesConto = nullptr, *LblDesSottoConto = nullptr;
    TCVOraQuery *QMastri = nullptr, *QConti = nullptr, *QSottoConti = nullptr;

signals:
    void Changed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void ledgerChanged();
    void accountChanged();
    void showNames();
    void reopen(TCVOraQuery* q, const QString& ledger, const QString& account);
    bool m_filling = false;
};

} // namespace corvan::economic
