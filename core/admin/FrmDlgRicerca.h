#pragma once
// The picker of a group or of a user, as a one-level tree.

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace corvan {

class TFormDlgRicerca : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Groups, Users };
    // Users: those of group 0 unless every user is asked for.
    TFormDlgRicerca(Mode mode, QWidget* parent = nullptr, bool onlyWithoutGroup = true);

    int count() const;
    bool select(qint64 id);
    // The chosen row's id, -1 when none.
    qint64 chosenId() const;
    QString chosenName() const;

private:
    QTreeWidget* m_tree = nullptr;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan
