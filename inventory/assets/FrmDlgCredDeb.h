#pragma once
// TFormDlgCredDeb: one record of the creditors and debtors register as the inventory edits it (the
// custodian, the party of a deed, the concessionaire): identity, birth, fiscal and address data, the
// payment notice, the language and the notes, under the record's lock, written through the register's
// own entity; "Applica" hands the record's id back.

#include "inventory/assets/DialogParts.h"
#include <QDialog>
#include <functional>
#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace corvan::inventory {

class TDMInventario;

class TFormDlgCredDeb : public QDialog, public Driven<TFormDlgCredDeb> {
    Q_OBJECT
public:
    TFormDlgCredDeb(TDMInventario* inventario, const QString& id, QWidget* parent = nullptr);
    ~TFormDlgCredDeb() override;

    // `id` in and out; 1 (and the id) when an id is held at the close, else 2.
    static int ShowForm(QString& id);
    // The roles dialog on the register's query positioned on the record (1 saved); tests replace it.
    using RolesDialog = std::function<int(TDataSet*)>;
    static RolesDialog SetRolesDialog(RolesDialog dialog);

    void ImpostaModo(const QString& mode);
    QString Mode() const { return m_mode; }
    QString HeldId() const { return m_id; }
    void CaricaDati();
    void Modifica();
    void Inserimento();
    bool Conferma();
    void Cancella();
    void Annulla();
    void Applica();
    void Ruoli();
    void CalcolaCodiceFiscale();
    // The edit just left completes its address's postcode, name, province and key from the
    // municipalities (typed together, else the edit's own alone): one match fills the four, several
    // open the look-up, none or an empty edit empties them.
    void CercaComune(controls::TCVEdit* left);
    // The look-up of the birth municipality (filtered on what is typed) or of the address's (unfiltered).
    void ScegliComune(bool birth);
    // The 23 values of insert and update after the id, in the entity's order.
    QStringList Valori() const;

    QLabel* IdDebCred = nullptr;
    controls::TCVRadioGroup *RGTipo = nullptr, *RGNazionalita = nullptr, *RGSesso = nullptr;
    QCheckBox* CBAvvisoPag = nullptr;
    QComboBox* CmBLingua = nullptr;
    controls::TCVEdit *CvERagSoc = nullptr, *CVECognome = nullptr, *CVENome = nullptr, *CVETel = nullptr, *CVEFax = nullptr, *CVECell = nullptr,
                      *CVEemail = nullptr, *CVECAPN = nullptr, *CVEProvN = nullptr, *CVEComN = nullptr, *EdtCodComN = nullptr,
                      *CVECodFisc = nullptr, *CVEPIVA = nullptr, *CVEIndRF = nullptr, *CVECAPRF = nullptr, *CVEProvRF = nullptr,
                      *CVEComRF = nullptr, *EdtCodComRF = nullptr;
    controls::TCVDBDateTime* EdtDataNas = nullptr;
    controls::TCVDBLookupCombo* CBStatoEstero = nullptr;
    controls::TCVMemo* Note = nullptr;
    QPushButton *BtnModifica = nullptr, *BtnInserimento = nullptr, *BtnCancella = nullptr, *BtnAnnulla = nullptr, *BtnConferma = nullptr,
                *BtnCalcolaCF = nullptr, *BtnOmocodice = nullptr, *BtnRuoli = nullptr, *BtnApplica = nullptr;
    QGroupBox *GBPersona = nullptr, *GBFiscali = nullptr, *GBIndirizzo = nullptr;
    QLabel* LblNome = nullptr;
    // the municipality captions: a click opens the municipalities' look-up
    QPushButton *LblComN = nullptr, *LblComRF = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    void tipoChange();
    void nazionalitaChange();
    void fillLanguages();
    void clear();
    bool bilingual() const;
    bool call(const char* package, const char* function, QStringList& args);
    bool lock();
    void release();
    bool locate();

    TDMInventario* m_inv;
    TCVOraQuery* m_subjects;
    QString m_id;
    QString m_savedFilter;
    QString m_mode;
    QString m_nationFisc; // the record's own, sent back as it is
    bool m_locked = false;
};

} // namespace corvan::inventory
