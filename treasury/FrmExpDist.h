#pragma once
// TFormExpDistMand (TRACMAND) and TFormExpDistRev (TRACREV): the order record file for the treasurer,
// of payment orders or of collection orders sent on treasury lists, chosen by list numbers or by order
// numbers within a date range. The server stages the records; the form writes them to the file the
// user chooses, in the order of the installation: one installation (its code in the settings file
// matches characters 7 to 12 of the body's user name) takes the header record first and other file
// names. The session's staged lines are cleared when the form closes.

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVEdit;
class TCVRadioGroup;
}
}

namespace corvan::treasury {

class TFormExpDist : public QDialog {
    Q_OBJECT
public:
    enum Kind { Mandati = 0, Reversali = 1 };

    ~TFormExpDist() override;

    Kind OrderKind() const { return m_kind; }
    void Setup(const QString& caption, const QString& user);
    void FormShow();

    // "Distinte" or the orders: the edits of the other range cleared and disabled.
    void SceltaChange();
    // The checks, the file, the staging and the write; true when the file was written.
    bool Conferma();
    bool ByLists() const;
    // Whether this installation takes the variant file (read when the form shows).
    bool Variant() const { return m_variant; }
    // The file name the save dialog proposes.
    QString DefaultFileName() const { return m_defaultName; }

    // The lines in the order of the file: as staged, or with the header records (CODORD 0) first.
    static QStringList OrdinaRighe(const QStringList& lines, const QList<qint64>& codOrd, bool variant);
    // The installation's code, section "Tesoreria" key "CodiceInstallazione" of the settings file: six
    // digits, or empty when it is missing or not six digits.
    static QString InstallationCode();

    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<void(TFormExpDist&)>;
    static Driver SetDriver(Driver driver);
    // The file chosen in the save dialog, which proposes `proposed` in the user's documents folder; "" when
    // cancelled. Tests put their own; returns the previous one.
    using FileChooser = std::function<QString(QWidget* parent, const QString& proposed)>;
    static FileChooser SetFileChooser(FileChooser chooser);

    controls::TCVRadioGroup* RGScelta = nullptr;
    QGroupBox *GBDate = nullptr, *GBDistinte = nullptr, *GBOrdinativi = nullptr;
    controls::TCVEdit *EdtDataInizio = nullptr, *EdtDataFine = nullptr, *EdtDaDistinta = nullptr, *EdtADistinta = nullptr,
                      *EdtDaNumero = nullptr, *EdtANumero = nullptr;
    QPushButton *LblDaDistinta = nullptr, *LblADistinta = nullptr, *LblDaNumero = nullptr, *LblANumero = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;
    // The year's lists and the year's orders sent on them (the look-ups and the proposed ranges).
    TCVOraQuery *QDistinte = nullptr, *QOrdinativi = nullptr;
    TDataSource *DSDistinte = nullptr, *DSOrdinativi = nullptr;

    // Closing by any route clears the session's staged lines.
    void done(int result) override;

protected:
    TFormExpDist(Kind kind, QWidget* parent);
    static void Show(Kind kind, const QString& caption, const QString& user);
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool ControllaValori();
    void lookUp(controls::TCVEdit* edit, bool list);
    void yearDates();
    void closeData();

    Kind m_kind;
    QString m_caption, m_user, m_defaultName;
    int m_year = 0;
    bool m_onlyLists = false, m_variant = false, m_shown = false, m_closed = false;
};

class TFormExpDistMand : public TFormExpDist {
    Q_OBJECT
public:
    explicit TFormExpDistMand(QWidget* parent = nullptr) : TFormExpDist(Mandati, parent) {}
    static void ShowForm(const QString& caption, const QString& user) { Show(Mandati, caption, user); }
};

class TFormExpDistRev : public TFormExpDist {
    Q_OBJECT
public:
    explicit TFormExpDistRev(QWidget* parent = nullptr) : TFormExpDist(Reversali, parent) {}
    static void ShowForm(const QString& caption, const QString& user) { Show(Reversali, caption, user); }
};

} // namespace corvan::treasury
