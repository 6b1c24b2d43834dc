#pragma once
// The parameter panel of the catalogue runner and frame: a check list with one line per parameter,
// one editor at a time chosen by the parameter's type, "Prec." and "Succ." and the look-up choices
// that come from another catalogue report. The host owns the definition and is told of every change.

#include "print/catalogue/DefinitionReader.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace corvan::controls {
class TCVDBDateTime;
class TCVCurrencyEdit;
}

namespace corvan::catalogue {

class TParamPanel : public QWidget {
    Q_OBJECT
public:
    explicit TParamPanel(QWidget* parent = nullptr);

    // The definition whose parameters the panel edits (owned by the host; null: none).
    void SetDefinizione(DefinizioneReport* definition);
    // Run by every change of a value or check mark (the host's AggiornaComandi).
    std::function<void()> AggiornaComandi;

    // A new report: look-up line -1, list emptied, every value and display text emptied.
    void Reset();
    // Fills the list from the parameters and makes the first shown parameter current.
    void RiempiLista();
    void MostraEditorParametro(int index);
    QString ComponiValoriParametri();
    // Fills the look-up combo from the parameter's look-up report; false when it cannot.
    bool CaricaLookupParametro(QComboBox* combo, int index);

    // True while every checked line has a value.
    bool ParametriCompleti() const;
    int Corrente() const { return m_current; }
    QStringList RigheLista() const;

    QLabel* LblValore = nullptr;
    QWidget* AreaEditor = nullptr;
    QWidget *PText = nullptr, *PData = nullptr, *PSesso = nullptr, *PIntero = nullptr, *PImporto = nullptr,
            *PLkpLocal = nullptr;
    QLineEdit* EdtText = nullptr;
    QComboBox* cmbText = nullptr;
    controls::TCVDBDateTime* DTPData = nullptr;
    QComboBox* CmbSesso = nullptr;
    QLineEdit* EdtInt = nullptr;
    controls::TCVCurrencyEdit* EdtImporto = nullptr;
    QLineEdit* EdtLkpLocal = nullptr;
    QComboBox* wwLkpLocal = nullptr;
    QPushButton* btnPrec = nullptr;
    QPushButton* btnSucc = nullptr;
    QListWidget* LBParam = nullptr;

    void btnPrecClick();
    void btnSuccClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setNavigation();
    void hideEditors();
    void valueEdited(const QString& value, const QString& shown, int check); // check: -1 keep, 0 clear, 1 set
    void lineClicked(int line);
    void checkClicked(QListWidgetItem* it);
    TParamRecord* current();

    DefinizioneReport* m_def = nullptr;
    int m_current = -1;
    int m_lookupLine = -1;
    bool m_typing = false;
    bool m_loading = false;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan::catalogue
