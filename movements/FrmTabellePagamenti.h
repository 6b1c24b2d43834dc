#pragma once
// The code tables that payment orders carry, each a maintenance form over one table of
// "pkGestSpeseMand": payment attachments (TFormAllegPag, on TDMTabBase), payment codes
// (TFormCodiceVersamento, which also prints them), CUP codes (TFormCup) and CIG codes (TFormCig), the
// last three on the register's TDMServizi. Codes are typed as letters and digits up to their width
// (attachments: digits); a payment code, CUP or CIG is never saved without its code.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "core/table/FormTable.h"

namespace corvan::movements {

struct TCodeTable {
    const char* formName;
    const char* groupCaption;
    QString entity;
    QString idColumn, codeColumn, descColumn;
    int codeWidth;
    bool digitsOnly;
    bool codeRequired;
    bool multiLanguage;
};

class TFormCodiciPagamento : public table::TFormTable {
    Q_OBJECT
public:
    TFormCodiciPagamento(const TCodeTable& table, TCVOraQuery* data, QWidget* parent = nullptr);
    void Open();
    TCVOraQuery* Data() const { return m_data; }

    controls::TCVEdit* EdtCodice = nullptr;
    controls::TCVEdit* EdtDescrizione = nullptr;

protected:
    bool OwnChecks() override;
    const TCodeTable m_table;

private:
    TCVOraQuery* m_data;
};

class TFormCodiceVersamento : public TFormCodiciPagamento {
    Q_OBJECT
public:
    explicit TFormCodiceVersamento(QWidget* parent = nullptr);
    ~TFormCodiceVersamento() override;
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Stampa();
};

class TFormCup : public TFormCodiciPagamento {
    Q_OBJECT
public:
    explicit TFormCup(QWidget* parent = nullptr);
    ~TFormCup() override;
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
};

class TFormCig : public TFormCodiciPagamento {
    Q_OBJECT
public:
    explicit TFormCig(QWidget* parent = nullptr);
    ~TFormCig() override;
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
};

class TFormAllegPag : public TFormCodiciPagamento {
    Q_OBJECT
public:
    explicit TFormAllegPag(QWidget* parent = nullptr);
    ~TFormAllegPag() override;
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

protected:
    void done(int result) override;
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;
};

// Registers the four open procedures with the dispatcher.
void RegisterPaymentTableForms();

} // namespace corvan::movements
