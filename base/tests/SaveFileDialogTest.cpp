// The save dialog of the program: it starts in the user's documents folder (the home folder where there
// is none) with the proposed name, never in the folder the program was started from.
#include "base/SaveFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace corvan::forms;

namespace {

class SaveFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        previousFolder = QDir::currentPath();
        QDir::setCurrent(started.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(previousFolder);
        qputenv("HOME", previousHome);
    }
    // What the dialog showed when it opened; it is then given `answer` (nothing: cancelled).
    QString ask(const SaveFileRequest& request, const QString& answer, QString* folder, QString* name)
    {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            *folder = dialog->directory().absolutePath();
            *name = dialog->selectedFiles().value(0);
            if (answer.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(answer);
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        return AskSaveFileName(nullptr, request);
    }

    QTemporaryDir home, started;
    QByteArray previousHome;
    QString previousFolder;
};

TEST_F(SaveFileDialogTest, StartsInTheDocumentsFolderWithTheProposedName)
{
    EXPECT_EQ(SaveDialogFolder(), QDir::homePath()) << "no documents folder yet";
    const QString documents = QDir(home.path()).filePath(QStringLiteral("Documents"));
    ASSERT_TRUE(QDir().mkpath(documents));
    ASSERT_EQ(SaveDialogFolder(), documents);

    QString folder, name;
    // a folder in the proposed name is not where the dialog starts
    const SaveFileRequest request{QStringLiteral("Esporta"), QDir(started.path()).filePath(QStringLiteral("TEMan401.dat")),
                                  QStringLiteral("File dati (*.dat)"), QString(), false};
    const QString chosen = ask(request, QStringLiteral("Mandati.dat"), &folder, &name);
    EXPECT_EQ(folder, documents);
    EXPECT_EQ(name, QDir(documents).filePath(QStringLiteral("TEMan401.dat")));
    EXPECT_EQ(chosen, QDir(documents).filePath(QStringLiteral("Mandati.dat")));

    EXPECT_TRUE(ask(request, QString(), &folder, &name).isEmpty()) << "cancelled";
    // a name typed without its suffix gets the one asked for
    EXPECT_EQ(ask({QString(), QString(), QStringLiteral("Xls File (*.xls)"), QStringLiteral("xls"), false}, QStringLiteral("righe"), &folder, &name),
              QDir(documents).filePath(QStringLiteral("righe.xls")));
}

} // namespace
