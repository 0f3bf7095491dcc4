/*
 * Recognises and runs the terminal command that sets or clears an installation's service login
 * password. RunServiceLoginCommand checks the arguments and the folder, asks twice for the
 * password through askSecret, and then hands it to StoreServiceLoginPassword. It returns 2 for
 * wrong usage, 1 for any refusal or failure and 0 when the password was stored.
 */
#include "setup/service_login_command.h"

#include "platform/os/files.h"
#include "setup/schema/service_login.h"
#include "setup/setup_state.h"

#include <QDir>
#include <QFileInfo>

namespace setup {

bool IsServiceLoginCommand(const QStringList& arguments)
{
    // Only the first argument counts, so the option in any later position is not recognised.
    return !arguments.isEmpty() && arguments.front() == kServiceLoginOption;
}

int RunServiceLoginCommand(const QStringList& arguments,
                           const std::function<std::optional<QString>(const QString& prompt)>& askSecret,
                           QTextStream& out)
{
    // Besides the option, at most one argument, the folder, is accepted.
    if (arguments.size() > 2) {
        out << "Aufruf: Setup " << kServiceLoginOption << " [Installationsordner]\n";
        return 2;
    }
    QString folder = arguments.size() == 2 ? arguments.at(1)
                                           : platform::os::WithTrailingSlash(platform::os::HomeFolder()) + kProductFolderName;
    // Made absolute, cleaned and given a trailing slash so that file names can be appended
    // directly; for example, "a/../Vendrana" run from /home/u becomes "/home/u/Vendrana/".
    folder = platform::os::WithTrailingSlash(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    // Only an installation: the settings file lies beside the program.
    if (!QFileInfo::exists(folder + kMainProgramName)) {
        out << "In " << folder << " ist Vendrana nicht installiert.\n";
        return 1;
    }
    const std::optional<QString> password =
        askSecret(QStringLiteral("Passwort des Service-Zugangs \"Administrator\" (leer: Service-Zugang abschalten): "));
    // An input that ended leaves everything unchanged.
    if (!password)
        return 1;
    // The service login has every right but the till's and is tried by
    // whoever sits at the login: a guessable password would open the shop.
    if (!password->isEmpty() && password->toUcs4().size() < kMinimumServicePasswordLength) {
        out << "Das Passwort muss mindestens " << kMinimumServicePasswordLength
            << " Zeichen lang sein. Es wurde nichts gespeichert.\n";
        return 1;
    }
    const std::optional<QString> again = askSecret(QStringLiteral("Passwort wiederholen: "));
    // The command is also refused when the input ends before the repetition.
    if (!again || *again != *password) {
        out << "Die beiden Eingaben stimmen nicht überein. Es wurde nichts gespeichert.\n";
        return 1;
    }
    const QString settings = folder + schema::kInstallationSettingsFile;
    // An empty password reaches this point as well, and storing it switches the login off.
    if (!schema::StoreServiceLoginPassword(settings, *password)) {
        out << "Das Passwort konnte nicht in " << settings << " gespeichert werden.\n";
        return 1;
    }
    out << (password->isEmpty() ? QStringLiteral("Der Service-Zugang ist abgeschaltet.\n")
                                : QStringLiteral("Der Service-Zugang \"Administrator\" ist eingerichtet.\n"));
    return 0;
}

} // namespace setup
