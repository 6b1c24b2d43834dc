#pragma once
// The small dialogs of a user's personalisations: the links to a responsible officer (for the web or
// as the filter of the chapter overview), to a petty-cash desk and to a consignee, and the right to
// customise report templates. Each writes one row of CFUTENTIPERS.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace corvan {

// What the three link dialogs share: a code and the look-up of its descriptions, which follow
// each other, and "Conferma" / "Annulla".
class TFormDlgDettLink : public QDialog {
    Q_OBJECT
public:
    // The code typed or chosen (empty when none).
    QString Codice() const;
    void SetCodice(const QString& code);
    QComboBox* LookUp() const { return m_lookup; }
    // Checks and writes; closes with OK on success.
    bool Conferma();

protected:
    TFormDlgDettLink(qint64 userId, const QString& caption, const QString& label, int digits, QWidget* parent);
    // The look-up rows: code and description, in order; nothing when the source is not in the schema.
    void fill(const QString& table, const QString& sql);
    virtual bool check() { return true; }
    virtual QStringList insArgs() const = 0;

    qint64 m_user;
    QLineEdit* m_code = nullptr;
    QComboBox* m_lookup = nullptr;
    bool m_syncing = false;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

class TFormDlgDettRespUt : public TFormDlgDettLink {
    Q_OBJECT
public:
    TFormDlgDettRespUt(qint64 userId, bool web, QWidget* parent = nullptr);
    static int ShowForm(qint64 userId, bool web, QWidget* parent = nullptr);

protected:
    bool check() override;
    QStringList insArgs() const override;

private:
    bool m_web;
};

class TFormDlgDettCassaUt : public TFormDlgDettLink {
    Q_OBJECT
public:
    explicit TFormDlgDettCassaUt(qint64 userId, QWidget* parent = nullptr);
    static int ShowForm(qint64 userId, QWidget* parent = nullptr);

protected:
    QStringList insArgs() const override;
};

class TFormDlgDettConsUt : public TFormDlgDettLink {
    Q_OBJECT
public:
    explicit TFormDlgDettConsUt(qint64 userId, QWidget* parent = nullptr);
    static int ShowForm(qint64 userId, QWidget* parent = nullptr);

protected:
    QStringList insArgs() const override;
};

// "Permessi speciali": the right to customise report templates.
class TFormDlgDettPermessiSpec : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgDettPermessiSpec(qint64 userId, QWidget* parent = nullptr);
    static int ShowForm(qint64 userId, QWidget* parent = nullptr);
    QCheckBox* Check() const { return m_check; }
    bool Conferma();

private:
    qint64 m_user;
    QString m_rowId; // IDUTENTEPERS of the user's "STPPERS" row, empty when none
    QCheckBox* m_check = nullptr;
};

// IDUTENTEPERS of the first row of that kind for the user; empty when none.
QString PersonalisationRowId(qint64 userId, const QString& kind);

} // namespace corvan
