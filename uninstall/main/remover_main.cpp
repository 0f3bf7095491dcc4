// Remover: started by Uninstall from a private temporary folder, without
// arguments; deletes the installation that the Info.txt beside it names.
#include "uninstall/removal/remover.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString report;
    const int code = vendrana::uninstall::RunRemover(QCoreApplication::applicationDirPath() + QLatin1Char('/'), &report);
    std::fprintf(stderr, "%s\n", report.toLocal8Bit().constData());
    return code;
}
