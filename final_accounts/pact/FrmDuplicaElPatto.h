#pragma once
// TFormDuplicaElPatto: copies, through the server, the whole pact structure of a year into the next
// year, or one annex into a new annex of its year. A refused copy keeps the dialog open with its
// fields.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvan::final_accounts::pact {

class TDMPattoStabilita;

class TFormDuplicaElPatto : public QDialog {
    Q_OBJECT
public:
    explicit TFormDuplicaElPatto(QWidget* parent = nullptr);
    ~TFormDuplicaElPatto() override;

    // 1 after a successful copy.
    static int ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Setup(const QString& caption);

    QRadioButton *RbStruttura = nullptr, *RbAllegato = nullptr;
    QComboBox *EdtAnnoPartenza = nullptr, *EdtAnnoAll = nullptr, *EdtDesAllegato = nullptr;
    QCheckBox* ChkSovrascrivi = nullptr;
    QLineEdit *EdtAllegato = nullptr, *EdAllArrivo = nullptr, *EdtDesAllArrivo = nullptr;
    QPushButton *BtnEsegui = nullptr, *BtnEsci = nullptr;

    void BtnEseguiClick();

protected:
    void changeEvent(QEvent* event) override;

private:
    TDMPattoStabilita* m_dm = nullptr;
    void retranslateUi();
    void applyKind();
    void loadAnnexes();

    QString m_caption;
    QGroupBox *m_kind = nullptr, *m_year = nullptr, *m_annex = nullptr;
    QLabel *m_lblPartenza = nullptr, *m_lblAnno = nullptr, *m_lblDa = nullptr, *m_lblNuovo = nullptr;
};

} // namespace corvan::final_accounts::pact
