#pragma once
// The split of a journal line over cost centres: TFramePNotaCdC lists a line's rows with their total
// and splits the centre-"0" row, changes or deletes a row through TFormDlgPNotCdC, whose entry frames
// (TFrameDlgDettPNotCdC for the body's centres, TFrameDlgDettPNotCdCZORAK for the sibling product's)
// hold one row each. Kind 0: the body's centres (CEPRINOTCDC); kind 1: the sibling product's
// (CEPRINOTCDCZORAK, with the action of an objective).

#include "core/forms/AttributeDialog.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVEdit;
class TCVwwDBGrid;
}
}

namespace corvan::economic {

class TFramePNotaCdC : public QWidget {
    Q_OBJECT
public:
    explicit TFramePNotaCdC(QWidget* parent = nullptr);

    void Bind(int kind, TDataSource* split, TDataSource* lines);
    // Visible only for a line on a ledger whose code begins with "E".
    void ShowByLine();
    // The buttons of every split frame follow the last call (one flag for all of them).
    static void SetEditable(bool on);
    static bool Editable();
    // The sum of the rows shown, in the total cell.
    void Total();
    // The sum of a line's rows of the kind (0 for none); without `withRemainder` only what is split
    // over real centres (centre "0" left out).
    static qint64 SumOfLine(int kind, const QString& lineId, bool withRemainder = true);
    int Kind() const { return m_kind; }

    void Scomponi();
    void Modifica();
    void Cancella();

    QLabel* LblTitolo = nullptr;
    controls::TCVwwDBGrid* DBGrid = nullptr;
    QLabel* LblTotale = nullptr;
    QPushButton *BtnScomponi = nullptr, *BtnModifica = nullptr, *BtnCancella = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void rowChanged();
    void refresh();
    QString centreOfRow() const;
    int m_kind = 0;
    TDataSource* m_split = nullptr;
    TDataSource* m_lines = nullptr;
    QMetaObject::Connection m_scroll;
};

// One row of a split: the centre (its code and its name in a look-up, kept in step) and the amount.
class TFrameDlgDettPNotCdC : public QWidget {
    Q_OBJECT
public:
    TFrameDlgDettPNotCdC(const QString& filter, QWidget* parent = nullptr, bool ownCentres = true);
    QString Centre() const;
    // The centre is one of the list's.
    bool CentreKnown() const;
    void ShowAll(bool on);

    controls::TCVEdit* EdtCdC = nullptr;
    controls::TCVDBLookupCombo* CBCdC = nullptr;
    controls::TCVCurrencyEdit* EdtImporto = nullptr;
    QCheckBox* ChkTutti = nullptr;
    TCVOraQuery* QCentri = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    virtual void retranslateUi();
    void build(const QString& sql, int codeLength);
    QString m_filter;
    QLabel *m_band = nullptr, *m_centreLabel = nullptr, *m_amountLabel = nullptr;
};

class TFrameDlgDettPNotCdCZORAK : public TFrameDlgDettPNotCdC {
    Q_OBJECT
public:
    TFrameDlgDettPNotCdCZORAK(const QString& schema, const QString& filter, QWidget* parent = nullptr);
    QString Action() const;
    void SetAction(const QString& id);

    QPushButton* LblAzione = nullptr;
    QLineEdit* EdtIdAzione = nullptr;
    QLabel *LblAnnoObiettivo = nullptr, *LblTitoloObiettivo = nullptr, *LblTitoloAzione = nullptr;
    QPushButton* BtnEliminaSel = nullptr;

protected:
    void retranslateUi() override;
};

class TFormDlgPNotCdC : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // mode "INSERIMENTO" (split `amount` of centre "0") or "MODIFICA" (the current row); 1 done, 2 cancelled.
    static int ShowForm(int kind, const QString& lineId, const QString& centre, const QString& amount, const QString& mode);

    TFormDlgPNotCdC(int kind, const QString& lineId, const QString& amount, const QString& mode, QWidget* parent = nullptr);

    void Applica();
    void Conferma();
    // The entry frames, in order.
    QList<TFrameDlgDettPNotCdC*> Frames() const { return m_frames; }

    controls::TCVCurrencyEdit* EdtImportoTot = nullptr;
    QSpinBox* SpinDettagli = nullptr;
    QPushButton* BtnApplica = nullptr;
    QWidget* PnlScomposizione = nullptr;
    QScrollArea* ScrollBox = nullptr;

protected:
    void retranslateUi() override;
    void done(int result) override;

private:
    TFrameDlgDettPNotCdC* addFrame(int number);
    int m_written = 0;
    int m_kind;
    QString m_line, m_mode, m_filter, m_schema;
    QList<TFrameDlgDettPNotCdC*> m_frames;
    QVBoxLayout* m_framesLayout = nullptr;
    QLabel *m_amountLabel = nullptr, *m_spinLabel = nullptr;
};

} // namespace corvan::economic
