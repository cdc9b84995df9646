#include "NyTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The picture generator runs in the build: a picture it cannot save must
// fail the build instead of leaving a tree with pictures missing.
class tst_NyArt : public QObject
{
    Q_OBJECT

private:
    // The generator is built beside the runnable tree.
    static QString generator() { return QDir(QStringLiteral(NY_RUN_DIR)).absoluteFilePath(QStringLiteral("../nyart")); }

    static int run(const QString& root, QString* errors)
    {
        QProcess art;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        art.setProcessEnvironment(environment);
        art.start(generator(), { root });
        if (!art.waitForFinished(60000))
            return -1;
        *errors = QString::fromLocal8Bit(art.readAllStandardError());
        return art.exitStatus() == QProcess::NormalExit ? art.exitCode() : -1;
    }

private Q_SLOTS:
    void drawsEveryPicture()
    {
        QTemporaryDir folder;
        QString errors;
        QCOMPARE(run(folder.filePath(QStringLiteral("nyData")), &errors), 0);
        QVERIFY2(!errors.contains(QStringLiteral("cannot save")), qPrintable(errors));
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("nyData/nySmileys/Smile.png"))));
    }

    void failsWhenAPictureCannotBeSaved()
    {
        // A file where the folders should be: nothing can be written under it.
        QTemporaryDir folder;
        QFile blocker(folder.filePath(QStringLiteral("nyData")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString errors;
        QCOMPARE(run(blocker.fileName(), &errors), 1);
        QVERIFY2(errors.contains(QStringLiteral("cannot save")) && errors.contains(QStringLiteral("Smile.png")),
                 qPrintable(errors));
    }
};

NY_TEST_MAIN(tst_NyArt)
#include "tst_NyArt.moc"
