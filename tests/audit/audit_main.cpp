// Prints the layout audit's findings for the windows named, or for all.
#include "tests/support/audit.h"
#include "tests/support/testenv.h"

int main(int argc, char** argv)
{
    oxtest::pinEnvironment();
    QApplication app(argc, argv);
    oxtest::setUpApplication(app);
    ox::Registry reg;
    QStringList only;
    for (int i = 1; i < argc; ++i)
        only << QString::fromLocal8Bit(argv[i]);
    int problems = 0;
    for (const QString& name : reg.definitionNames()) {
        if (!only.isEmpty() && !only.contains(name))
            continue;
        for (const oxtest::AuditProblem& p : oxtest::auditWindow(reg.definition(name))) {
            printf("%s\n", qPrintable(p.text()));
            ++problems;
        }
    }
    printf("%d problem(s)\n", problems);
    return problems ? 1 : 0;
}
