#pragma once
// TFormVociPatStab: the register of the pact's structure: the annexes of a year on one page, the
// items of the current annex with side, kind, amount taken and formula on the other, under the
// user's rights. "Modifica" of an item locks it; the lock is given back after the update, on
// "Abbandona" and on closing. Calculated items get their formula from the formula editor.

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace corvan::controls {
class TCVEdit;
}

namespace corvan::final_accounts::pact {

class TDMPattoStabilita;

class TFormVociPatStab : public QDialog {
    Q_OBJECT
public:
    explicit TFormVociPatStab(QWidget* parent = nullptr);
    ~TFormVociPatStab() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Setup(const QString& caption, const QString& user, const QString& rights);

    QTabWidget* PageControl = nullptr;
    QWidget *TSAllegati = nullptr, *TSVoci = nullptr;
    QComboBox* EdtEsercizio = nullptr;
    QLineEdit *EdtAllegato = nullptr, *IDAllegato = nullptr, *IDVoce = nullptr;
    // the descriptions hold every language version of their value
    controls::TCVEdit *EdtDesAllegato = nullptr, *EdtDesVoce = nullptr, *EdtDesRif = nullptr;
    QTableWidget* DBGridAllegati = nullptr;
    QLabel *LblAllegato = nullptr, *LblDesAllegato = nullptr;
    QLineEdit* EdtVoce = nullptr;
    QButtonGroup *RGApp = nullptr, *RGFLCalc = nullptr, *RgAccInc = nullptr;
    QPlainTextEdit* MemoFormula = nullptr;
    QPushButton* BtnFormula = nullptr;
    QTableWidget* DBGridVoci = nullptr;
    QPushButton *btnLookUp = nullptr, *BtnInserimento = nullptr, *BtnModifica = nullptr, *BtnCancella = nullptr, *BtnAnnulla = nullptr,
                *BtnConferma = nullptr, *BtnDuplica = nullptr;
    QLabel* Status[3] = {};

    const QString& Mode() const { return m_mode; }
    bool OnItems() const;
    qint64 CurrentItem() const { return m_item; }

    // The mode routine: a mode the rights do not admit leaves the mode as it was.
    void ImpostaModo(const QString& mode);
    // The find form over the current grid's data set; the row chosen there becomes the grid's current row.
    bool Trova();
    void Inserimento();
    void Modifica() { ImpostaModo(QStringLiteral("MODIFICA")); }
    bool Conferma();
    bool Cancella();
    void Abbandona();
    void ImpostaFormula();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void retranslateUi();
    void aggiornaControlli();
    void loadAnnexes();
    void loadItems();
    void refresh();
    void fillFields();
    void clearFields();
    void setSide(const QString& side);
    bool valid() const;
    bool alert();
    void release();
    QString value(QButtonGroup* group) const;
    void select(QButtonGroup* group, const QString& value);
    bool right(int index) const { return m_rights.mid(index, 1) == QStringLiteral("1"); }

    TDMPattoStabilita* m_dm = nullptr;
    QString m_caption, m_user, m_rights, m_mode = QStringLiteral("RICERCA");
    qint64 m_item = 0, m_locked = 0, m_insertFrom = 0;
    bool m_shown = false, m_filling = false;
    QLabel *m_lblEsercizio = nullptr, *m_lblAllegato = nullptr, *m_lblDesAllegato = nullptr, *m_lblTitolo = nullptr, *m_lblVoce = nullptr,
           *m_lblDesVoce = nullptr, *m_lblDesRif = nullptr, *m_lblFormula = nullptr, *m_lblApp = nullptr, *m_lblCalc = nullptr,
           *m_lblAccInc = nullptr;
    QRadioButton *m_app[2] = {}, *m_calc[3] = {}, *m_accInc[3] = {};
};

} // namespace corvan::final_accounts::pact
