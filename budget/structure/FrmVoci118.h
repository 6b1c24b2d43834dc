#pragma once
// TFormVociBE118 and TFormVociBS118: the harmonised classification ("D.L. 118/2011"), browsed and
// searched only: revenue titles, typologies and categories; expenditure missions, programmes, titles,
// macro-aggregates and the COFOG functions of each programme. Every writing command stays disabled.

#include "budget/structure/FormVoci.h"

namespace corvan::budget {

class TFormVoci118 : public TFormVoci {
    Q_OBJECT
public:
    explicit TFormVoci118(QWidget* parent = nullptr);

protected:
    void UpdateControls() override;
    bool ModeAllowed(const QString&) const override { return false; }
    QList<controls::TCVEdit*> m_edits;
};

class TFormVociBE118 : public TFormVoci118 {
    Q_OBJECT
public:
    explicit TFormVociBE118(QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    enum PageIndex { PgTitoli, PgTipologie, PgCategorie };
    controls::TCVEdit *EdtCodTit = nullptr, *EdtDesTit = nullptr, *EdtCodTipolog = nullptr, *EdtDesTipolog = nullptr,
                      *EdtCodCat118 = nullptr, *EdtDesCat118 = nullptr;
};

class TFormVociBS118 : public TFormVoci118 {
    Q_OBJECT
public:
    explicit TFormVociBS118(QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    enum PageIndex { PgMissioni, PgProgrammi, PgTitoli, PgMacroaggregati, PgCofog };
    controls::TCVEdit *EdtCodMiss = nullptr, *EdtDesMiss = nullptr, *EdtCodProgr = nullptr, *EdtDesProgr = nullptr,
                      *EdtCodTit118 = nullptr, *EdtDesTit118 = nullptr, *EdtCodMacr = nullptr, *EdtDesMacr = nullptr,
                      *EdtCodCofog = nullptr, *EdtDesCofog = nullptr;
};

} // namespace corvan::budget
