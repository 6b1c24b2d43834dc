#pragma once
// TFormTabIndXML ("Tabella Indice XML"): the index of the electronic-invoice files the body sent or
// received and of the notifications of the interchange system, by year, with a search by kind and
// name, the invoices linked to the chosen file, the check of its folder and the file shown through
// the style sheet of option FATXSL as an HTML page in the desktop's browser. Every write is a stored
// function of pkIvaTabBase.

#include "invoices/VatTableForms.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QSplitter;
class QToolButton;

namespace corvan::controls {
class TCVEdit;
class TCVRadioGroup;
}

namespace corvan::invoices {

class TDMIva;

class TFormTabIndXML : public TVatTableForm {
    Q_OBJECT
public:
    explicit TFormTabIndXML(TDMIva* dm, QWidget* parent = nullptr);
    ~TFormTabIndXML() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    // The kind codes in the order of CBTipo ("A", "V", "N", "X").
    static QString KindCode(int index);
    // The search's condition for a kind (0 all, 1 to 4 as CBTipo) and a name (contained, upper case).
    void ApplicaFiltro();
    void TestPath();
    void Visualizza();
    // The folder of an entry: ".\" at its start stands for the program's folder.
    static QString ResolvedFolder(const QString& folder, const QString& programFolder);

    TDMIva* DM() const { return m_dm; }

    QComboBox* DBLKEser = nullptr;
    controls::TCVRadioGroup* RGTipo = nullptr;
    controls::TCVEdit* EdtNomeFileRicerca = nullptr;
    QPushButton *BtnDel = nullptr, *BtnApplicaRicerca = nullptr, *BtnTestDirFile = nullptr, *BtnViewXML = nullptr;
    controls::TCVEdit *EdtData = nullptr, *EdtDataElab = nullptr, *EdtCodUffIPA = nullptr, *EdtNomeFile = nullptr, *EdtNomeFileMeta = nullptr,
                      *EdtDirFile = nullptr, *EdtIdenSdI = nullptr, *EdtNumProtGenExt = nullptr, *EdtDataProtGenExt = nullptr,
                      *EdtIdElemDoc = nullptr, *EdtIDFatXML = nullptr;
    QComboBox* CBTipo = nullptr;
    QCheckBox* CBImportato = nullptr;
    QToolButton* BtnDettagli = nullptr;
    QListWidget* DBTreeDettagli = nullptr;

    bool Trova() override;
    void LoadRecord() override;
    void ClearEdits() override;

protected:
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;
    QStringList DelArgs() const override;
    void UpdateControls() override;
    QString CloseQuestion() const override;
    QList<QTableView*> StretchedGrids() const override;
    void CloseDataSets() override;
    void retranslateUi() override;

private:
    QStringList values() const;
    void showDetails();
    QString option(const QString& name) const;
    void chooseYear();
    void setTitles();

    TDMIva* m_dm;
    QString m_nameFilter;
};

} // namespace corvan::invoices
