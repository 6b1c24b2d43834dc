#pragma once
// TFormVociBE: the revenue side of the traditional classification as five linked pages (titles,
// categories, resources, economic items, management codes); the body keeps its resources here
// ("PkContUEB", entity "TabBaseE"), the other levels are browsed, searched and printed.

#include "budget/structure/FormVoci.h"

class QToolButton;

namespace corvan::budget {

class TFormVociBE : public TFormVoci {
    Q_OBJECT
public:
    explicit TFormVociBE(QWidget* parent = nullptr);

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // From the chapters form: on the TDMTabBase it holds (the flag is not used).
    static void ShowFormCapitoli(const QString& caption, const QString& user, bool unused, const QString& rights);

    enum PageIndex { PgTitoli, PgCategorie, PgRisorse, PgVociE, PgCodGest };

    controls::TCVEdit *EdtCodTit = nullptr, *EdtDesTit = nullptr, *EdtCodCat = nullptr, *EdtDesCat = nullptr,
                      *EdtCodRis = nullptr, *EdtDesRis = nullptr, *EdtCodVoce = nullptr, *EdtCodGestE = nullptr,
                      *EdtDtaInizio = nullptr, *EdtDtaFine = nullptr;
    QCheckBox* CBConti = nullptr;
    QToolButton* btnViewAll = nullptr;

    void Stampa();
    void ClearEdits() override;

protected:
    bool OwnChecks() override;
    QWidget* InsertFocus() const override;
    bool ModeAllowed(const QString& mode) const override;
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;
    QStringList DelArgs() const override;
    void AfterInsert(const QStringList& args) override;
    void UpdateControls() override;
    void PageChanged() override;

private:
    QStringList args() const;
    // with "Visualizza Tutti" the title and category of the selected resource
    QString rowOr(const char* column, controls::TCVEdit* edit) const;
};

} // namespace corvan::budget
