#pragma once
// The prints of the responsibility centres with their managers (TFormStampaCDR), of the managers
// (TFormStampaResp) and of the cost and revenue centres (TFormStampaCCR). The centres' prints range
// either by centre or by manager (" Ricerca per "): the other range shows "0000" to "9999", "tutti",
// and takes no part in the selection.

#include "budget/structure/BaseTablePrints.h"

#include <QPointer>

class QRadioButton;

namespace corvan::budget {

class TFormStampaCentriBase : public TFormStampaBase {
    Q_OBJECT
public:
    explicit TFormStampaCentriBase(QWidget* parent = nullptr);
    ~TFormStampaCentriBase() override;

    // 0 the first range, 1 the second
    int Ricerca() const { return m_active; }
    void SetRicerca(int index);
    void ResetRanges();
    void AbbandonaCentri();

    QGroupBox* RGRicerca = nullptr;
    QList<QRadioButton*> RBRicerca;

protected:
    struct Choice {
        const char* caption;
        QString template_;
        QStringList orders; // by code, by description
        bool numeric = false;
    };
    // A range and its radio item, in order.
    void AddChoice(int range, const Choice& choice);
    // The print query rebuilt over its view for the chosen range and ordering, opened.
    TDataSet* PrintQuery(TCVOraQuery* q, const QString& view, const QStringList& languages);
    void AfterPrint() override;
    QString TemplateFile() const override;
    void RestoreSql(TCVOraQuery* q);

private:
    QList<Choice> m_choices;
    int m_active = 0;
    QPointer<TCVOraQuery> m_printed;
    QString m_savedSql;
};

// The centres' prints over a print table of TDMStampe: one row per centre and manager.
class TFormStampaCentriGruppi : public TFormStampaCentriBase {
    Q_OBJECT
public:
    explicit TFormStampaCentriGruppi(QWidget* parent = nullptr);
    ~TFormStampaCentriGruppi() override;
    // false after "Dati non trovati" (the form is not shown)
    bool Open();
    template <class Form>
    static void ShowPrint(const QString& caption, const QString& user)
    {
        Form form;
        form.Setup(caption, user);
        if (form.Open())
            form.exec();
    }

protected:
    // The caller's centres (their filter put back on closing), the print table, its view and its
    // language column.
    void SetPrintTables(TCVOraQuery* centres, TCVOraQuery* print, const QString& view, const QString& language);
    TDMStampe* Stampe() const { return m_stampe; }
    TDataSet* PrintData() override;

private:
    TDMStampe* m_stampe = nullptr;
    TCVOraQuery* m_centres = nullptr;
    TCVOraQuery* m_print = nullptr;
    QString m_view, m_language, m_savedCentres, m_savedManagers;
};

class TFormStampaCDR : public TFormStampaCentriGruppi {
    Q_OBJECT
public:
    explicit TFormStampaCDR(QWidget* parent = nullptr);
    ~TFormStampaCDR() override;
    static void ShowForm(const QString& caption, const QString& user);
};

class TFormStampaCCR : public TFormStampaCentriGruppi {
    Q_OBJECT
public:
    explicit TFormStampaCCR(QWidget* parent = nullptr);
    ~TFormStampaCCR() override;
    static void ShowForm(const QString& caption, const QString& user);
};

// The managers, from the caller's TDMTabBase; the ordering chosen stays on its data set.
class TFormStampaResp : public TFormStampaCentriBase {
    Q_OBJECT
public:
    explicit TFormStampaResp(QWidget* parent = nullptr);
    ~TFormStampaResp() override;
    static void ShowForm(const QString& caption, const QString& user);
    bool Open();

protected:
    TDataSet* PrintData() override;
    void AfterPrint() override;

private:
    QString m_savedFilter;
    bool m_savedFiltered = false;
};

} // namespace corvan::budget
