#pragma once
// TFormVociBS: the expenditure twin of the revenue items form, six linked pages (titles, functions,
// services, interventions, economic items, management codes); the body keeps its services here
// ("PkContUEB", entity "TabBaseS"), each with an optional manager.

#include "budget/structure/FormVoci.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace corvan::budget {

class TFormVociBS : public TFormVoci {
    Q_OBJECT
public:
    explicit TFormVociBS(QWidget* parent = nullptr);
    ~TFormVociBS() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    enum PageIndex { PgTitoli, PgFunzioni, PgServizi, PgInterventi, PgVociS, PgCodGest };

    controls::TCVEdit *EdtCodTit = nullptr, *EdtDesTit = nullptr, *EdtCodCat = nullptr, *EdtDesCat = nullptr,
                      *EdtCodSer = nullptr, *EdtDesSer = nullptr, *EdtCodResp = nullptr, *EdtCodInt = nullptr,
                      *EdtDesInt = nullptr, *EdtCodVoce = nullptr, *EdtCodGestS = nullptr, *EdtDtaInizio = nullptr,
                      *EdtDtaFine = nullptr;
    QCheckBox* CBConti = nullptr;
    QToolButton* btnViewAll = nullptr;
    // "Responsabile": the look-up of the managers; the manager's name beside the code
    QPushButton* LblResponsabile = nullptr;
    QLabel* LblDesResp = nullptr;

    void Stampa();
    void ClearEdits() override;
    // The managers' look-up; the chosen code goes into EdtCodResp.
    bool LookUpResponsabile();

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
    QString rowOr(const char* column, controls::TCVEdit* edit) const;
};

} // namespace corvan::budget
