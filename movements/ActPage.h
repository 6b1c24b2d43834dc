#pragma once
// TActPage: the data of one act as the acts dialog and the register of acts edit it (type, number
// with its proposal, dates, centre and manager, object), bound to the shared queries of
// TDMGestGenerale. The centre and manager are mandatory when the type's FLCDROBBL is "S".

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QGroupBox;
class QPushButton;

namespace corvan::movements {

class TDMGestGenerale;

// An edit of a code of up to `width` digits.
controls::TCVEdit* NewDigitsEdit(QWidget* parent, const char* name, int width);

class TActPage : public QWidget {
    Q_OBJECT
public:
    TActPage(TDMGestGenerale* dm, const char* groupCaption, QWidget* parent = nullptr);

    // Empties the page; the act date takes the working date.
    void Clear();
    // Copies the current row of CfAtti.
    void Load();
    // Enables the data for editing (the manager only with a centre), or not.
    void SetEditable(bool editable);
    bool Editable() const { return m_editable; }
    // The check before saving: act date, type and, when the type asks, centre and manager; then the
    // mandatory edits. Shows "Campi obbligatori non inseriti o errati" and fails otherwise.
    bool Check(const QString& caption);
    // Number, act date, type, object, CODCDR or empty, executability date, document name (empty).
    QStringList Values() const;
    // The next number of the type in the year of the date into the number edit.
    bool CalcolaMax(const QString& caption);
    bool CdrRequired() const { return m_cdrRequired; }
    // The assignment of the chosen manager to the chosen centre ("" when none).
    QString CodCdr() const;
    QString Year() const;
    void retranslate();
    // The captions of the columns of CfAtti a search shows, the ids and codes behind them hidden.
    static void LabelColumns(TDataSet* acts);

    controls::TCVEdit* EdtIdAtto = nullptr;
    controls::TCVEdit* EdtTipoAtto = nullptr;
    controls::TCVDBLookupCombo* CBTipoAtto = nullptr;
    controls::TCVEdit* EdtNumAtto = nullptr;
    QPushButton* BtnCalcolaMax = nullptr;
    controls::TCVDBDateTime* EdtDataAtto = nullptr;
    controls::TCVDBDateTime* EdtDataEsec = nullptr;
    controls::TCVEdit* EdtCDR = nullptr;
    controls::TCVDBLookupCombo* CBCDR = nullptr;
    controls::TCVEdit* EdtResp = nullptr;
    controls::TCVDBLookupCombo* CBResp = nullptr;
    controls::TCVMemo* MOggetto = nullptr;
    QGroupBox* Group = nullptr;

signals:
    // The type or the centre changed (the form re-enables its controls).
    void Changed();

private:
    void typeChosen();
    void centreChanged();
    void setCdrRequired(bool on);
    void colour();

    TDMGestGenerale* m_dm;
    const char* m_groupCaption;
    bool m_cdrRequired = false;
    bool m_editable = false;
    bool m_syncing = false;
};

} // namespace corvan::movements
