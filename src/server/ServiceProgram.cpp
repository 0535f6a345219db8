#include "server/ServiceProgram.h"

#include "common/Codepage936.h"
#include "server/DatabaseLocation.h"
#include "server/GatewayHandler.h"
#include "server/PasswordHasher.h"
#include "server/RequestBody.h"
#include "server/Serve.h"
#include "server/ServiceOptions.h"
#include "server/Store.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace server {
namespace {

const char kUsage[] =
    "usage: zenri-service COMMAND [ARGUMENTS] --db PATH|ADDRESS [--config FILE]\n"
    "\n"
    "database:\n"
    "  --db PATH                     an SQLite file (created by init)\n"
    "  --db postgresql://USER[:PASSWORD]@HOST[:PORT]/NAME[?PARAMETER=VALUE&...]\n"
    "                                a PostgreSQL database (UTF8), shared by several services\n"
    "  --pg \"host=... dbname=...\"    the same as a libpq connection string\n"
    "\n"
    "commands:\n"
    "  serve --listen HOST:PORT      run the service (PORT 0 picks a free port)\n"
    "  init [--demo]                 create the database; --demo adds demo settings, adverts\n"
    "                                and a demo account\n"
    "  settings show                 print the settings row\n"
    "  settings set FIELD VALUE      FIELD: name, state, announcement, version, download\n"
    "                                (or 1 to 5, or the column name)\n"
    "  adverts list | add PICTURE TARGET | remove ID\n"
    "  users list | freeze USER [NOTE] | unfreeze USER | remove USER\n"
    "  pages list | remove NAME\n"
    "\n"
    "options of serve (also accepted in the configuration file as \"name = value\"):\n"
    "  --site DIR                    the site folder (default: next to the program)\n"
    "  --public-url URL              the address the world reaches the service at, for the\n"
    "                                addresses in replies (default: the request's Host)\n"
    "  --trusted-proxy ADDRESS[,...]  reverse proxies whose X-Real-IP header names the client\n"
    "  --hash-cost standard|interactive|min   password hash cost (default standard)\n"
    "  --signin-limit N              sign-in lookups per client address per minute (30; 0: none)\n"
    "  --register-limit N            registrations per client address per minute (10; 0: none)\n"
    "  --lookup-limit N              name lookups per client address per minute (120; 0: none)\n"
    "  --failure-limit N             failed sign-ins of one account from one address per hour\n"
    "                                (5; 0: none); past it that address is refused on that\n"
    "                                account, and the account's attempts are spaced out\n"
    "  --max-page BYTES              largest published page (1048576)\n"
    "  --page-quota BYTES            all pages of one account together (2097152)\n"
    "  --max-body BYTES              largest request body (8388608)\n"
    "  --body-budget BYTES           the bodies of every request in flight together\n"
    "                                (268435456); a request past it gets 503\n"
    "  --address-body-budget BYTES   the bodies in flight of one client address (33554432)\n"
    "  --read-timeout S              a connection that sends nothing this long is closed (10)\n"
    "  --head-timeout S              a request head must be whole this long after it began\n"
    "                                (10); a body gets as long again before --min-body-rate\n"
    "  --min-body-rate BYTES         the slowest a body may come, per second (16384; 0: any)\n"
    "  --write-timeout S             a reply the client takes nothing of this long is\n"
    "                                dropped with its connection (30)\n"
    "  --threads N                   threads that serve connections (2)\n"
    "  --hash-threads N              threads that hash passwords (2)\n"
    "  --max-connections N           open connections in all (1000)\n"
    "  --address-connections N       open connections from one client address (64); the\n"
    "                                trusted proxies are exempt\n"
    "  --header-bytes N              a request's line and headers at most (32768)\n"
    "  --session-days N              how long a sign-in stays valid (30)\n";

// The addresses an operator may store: relative to the service ("/shop") or absolute.
bool IsAddress(const QString& value) {
    return (value.startsWith(QLatin1Char('/')) && !value.startsWith(QLatin1String("//"))) ||
           value.startsWith(QLatin1String("http://")) ||
           value.startsWith(QLatin1String("https://"));
}

// Why a value cannot go into a reply, or the empty text when it can.
QString ReplyProblem(const QString& value) {
    if (HasReplySeparator(value)) {
        return QStringLiteral(
            "the value contains \"い\" or \"ゼ\": the client splits replies at these characters, "
            "so the row would be cut there");
    }
    if (HasControlCharacter(value))
        return QStringLiteral("the value contains a control character or a line break");
    for (QChar c : value) {
        if (cp936::CodeOf(c.unicode()) == 63 && c != QLatin1Char('?')) {
            return QStringLiteral(
                       "the character \"%1\" has no code in code page 936 (GBK), "
                       "the client's character set")
                .arg(c);
        }
    }
    return {};
}

int SettingsPositionOf(const QString& field) {
    static const QStringList aliases{QString(),
                                     QStringLiteral("name"),
                                     QStringLiteral("state"),
                                     QStringLiteral("announcement"),
                                     QStringLiteral("version"),
                                     QStringLiteral("download")};
    bool numeric = false;
    const int n = field.toInt(&numeric);
    if (numeric)
        return n >= 1 && n < columns::kSettingsCount ? n : -1;
    for (int i = 1; i < columns::kSettingsCount; ++i) {
        if (field == aliases[i] || field == SettingsColumnNames()[i])
            return i;
    }
    return -1;
}

class Commands {
public:
    Commands(QTextStream& out, QTextStream& err) : out_(out), err_(err) {}

    int Usage(const QString& problem) {
        err_ << "zenri-service: " << problem << "\n\n" << kUsage;
        err_.flush();
        return kExitUsage;
    }

    int Fail(const QString& problem) {
        err_ << "zenri-service: " << problem << Qt::endl;
        return kExitFailed;
    }

    // Opens the database of an operator command; it must exist already unless creating.
    bool Open(const QString& path, bool create) {
        QString error;
        const bool server = IsPostgresLocation(path);
        if (!create && !server && !QFileInfo::exists(path)) {
            Fail(QStringLiteral("no database at %1; create it with \"zenri-service init --db "
                                "%1\"")
                     .arg(path));
            return false;
        }
        if (create && !server)
            QDir().mkpath(QFileInfo(path).absolutePath());
        store_ = OpenStore(path, &error);
        // A server's database exists before init: what init makes is its tables.
        if (store_ && !create && server && store_->SchemaVersion() == 0) {
            Fail(QStringLiteral("no service tables in %1; create them with \"zenri-service init "
                                "--db %1\"")
                     .arg(Redacted(path)));
            return false;
        }
        if (!store_ || !store_->Initialise(&error)) {
            Fail(QStringLiteral("cannot use the database %1: %2").arg(Redacted(path), error));
            return false;
        }
        return true;
    }

    int Init(bool demo, HashCost cost, const QString& path) {
        if (!Open(path, true))
            return kExitFailed;
        if (demo) {
            if (!store_->Users().empty() || !store_->Adverts().empty()) {
                return Fail(QStringLiteral("%1 already holds accounts or adverts; --demo wants a "
                                           "new database")
                                .arg(Redacted(path)));
            }
            const bool settingsOk =
                store_->SetSetting(columns::kSiteName, QStringLiteral("Zenri表白网页生成器")) &&
                store_->SetSetting(columns::kServiceState, QStringLiteral("开放")) &&
                store_->SetSetting(
                    columns::kAnnouncement,
                    QStringLiteral("欢迎使用Zenri表白网页生成器！挑选一款页面风格，"
                                   "写下心里话，一键生成专属表白网页，把网址发给TA吧～")) &&
                store_->SetSetting(columns::kNewestVersion, QStringLiteral("V1.2")) &&
                store_->SetSetting(columns::kDownloadAddress, QStringLiteral("/download"));
            const bool advertsOk = store_->AddAdvert(QStringLiteral("/adverts/advert-1.png"),
                                                     QStringLiteral("/")) > 0 &&
                                   store_->AddAdvert(QStringLiteral("/adverts/advert-2.png"),
                                                     QStringLiteral("/shop")) > 0;
            PasswordHasher hasher(cost);
            const auto hash = hasher.Hash(kDemoPassword);
            const QString now =
                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!settingsOk || !advertsOk || !hash ||
                store_->InsertUser(QString::fromUtf16(kDemoUser), *hash,
                                   QString::fromUtf16(kDemoPhone), now) != Outcome::Done) {
                return Fail(QStringLiteral("cannot store the demo data"));
            }
            out_ << "demo account: " << QString::fromUtf16(kDemoUser)
                 << "  password: " << QString::fromUtf16(kDemoPassword) << "\n";
        }
        out_ << "database ready: " << Redacted(path) << " (schema version "
             << store_->SchemaVersion() << ")" << Qt::endl;
        return kExitOk;
    }

    int Settings(const QStringList& args) {
        const QString action = args.value(1);
        if (action == QLatin1String("show") && args.size() == 2) {
            const auto row = store_->SettingsRow();
            if (!row || row->isEmpty())
                return Fail(QStringLiteral("the settings row is missing"));
            for (int i = 0; i < columns::kSettingsCount; ++i) {
                out_ << i << "\t" << SettingsColumnNames()[i] << "\t" << Printable(row->value(i))
                     << "\n";
            }
            out_.flush();
            return kExitOk;
        }
        if (action == QLatin1String("set") && args.size() == 4) {
            const int position = SettingsPositionOf(args[2]);
            if (position < 0)
                return Usage(QStringLiteral("no settings field \"%1\"").arg(Printable(args[2])));
            const QString problem = ReplyProblem(args[3]);
            if (!problem.isEmpty())
                return Fail(QStringLiteral("refused: ") + problem);
            if (position == columns::kDownloadAddress && !IsAddress(args[3])) {
                return Fail(
                    QStringLiteral("refused: the download address must start with \"/\", "
                                   "\"http://\" or \"https://\""));
            }
            if (!store_->SetSetting(position, args[3]))
                return Fail(QStringLiteral("not stored"));
            out_ << SettingsColumnNames()[position] << " = " << Printable(args[3]) << Qt::endl;
            return kExitOk;
        }
        return Usage(QStringLiteral("settings show | settings set FIELD VALUE"));
    }

    int Adverts(const QStringList& args) {
        const QString action = args.value(1);
        if (action == QLatin1String("list") && args.size() == 2) {
            out_ << "编号\t广告链接\t跳转地址\n";
            for (const Advert& a : store_->Adverts()) {
                out_ << a.id << "\t" << Printable(a.image) << "\t" << Printable(a.link) << "\n";
            }
            out_.flush();
            return kExitOk;
        }
        if (action == QLatin1String("add") && args.size() == 4) {
            for (const QString& value : {args[2], args[3]}) {
                const QString problem = ReplyProblem(value);
                if (!problem.isEmpty())
                    return Fail(QStringLiteral("refused: ") + problem);
                if (!IsAddress(value)) {
                    return Fail(QStringLiteral("refused: \"%1\" is not an address; use \"/...\" "
                                               "on this service or \"http(s)://...\"")
                                    .arg(Printable(value)));
                }
            }
            const qint64 id = store_->AddAdvert(args[2], args[3]);
            if (id <= 0)
                return Fail(QStringLiteral("not stored"));
            out_ << "advert " << id << " added" << Qt::endl;
            return kExitOk;
        }
        if (action == QLatin1String("remove") && args.size() == 3) {
            bool ok = false;
            const qint64 id = args[2].toLongLong(&ok);
            if (!ok)
                return Usage(QStringLiteral("adverts remove needs the number of an advert"));
            if (store_->RemoveAdvert(id) != Outcome::Done) {
                return Fail(QStringLiteral("no advert %1").arg(Printable(args[2])));
            }
            out_ << "advert " << id << " removed" << Qt::endl;
            return kExitOk;
        }
        return Usage(
            QStringLiteral("adverts list | adverts add PICTURE TARGET | adverts remove ID"));
    }

    int Users(const QStringList& args) {
        const QString action = args.value(1);
        if (action == QLatin1String("list") && args.size() == 2) {
            out_ << "用户\t手机\t注册时间\t是否在线\t上次登陆时间\t文件名\t页面风格\t上传时间\t"
                    "登陆次数\t上传次数\t冻结\t备注\n";
            for (const UserRow& u : store_->Users()) {
                // Rows written before values were checked may hold anything.
                out_ << Printable(u.user) << "\t" << Printable(u.phone) << "\t"
                     << Printable(u.registeredAt) << "\t" << Printable(u.online) << "\t"
                     << Printable(u.lastSignInAt) << "\t" << Printable(u.pageName) << "\t"
                     << Printable(u.pageStyle) << "\t" << Printable(u.uploadedAt) << "\t"
                     << u.signInCount << "\t" << u.uploadCount << "\t"
                     << (u.frozen ? "True" : "False") << "\t" << Printable(u.remark) << "\n";
            }
            out_.flush();
            return kExitOk;
        }
        const bool freeze = action == QLatin1String("freeze");
        if ((freeze && (args.size() == 3 || args.size() == 4)) ||
            (action == QLatin1String("unfreeze") && args.size() == 3)) {
            // The note goes back to the client with the row of a frozen sign-in.
            const QString problem = ReplyProblem(args.value(3));
            if (!problem.isEmpty())
                return Fail(QStringLiteral("refused: ") + problem);
            const Outcome outcome = store_->SetFrozen(args[2], freeze, args.value(3));
            if (outcome == Outcome::NotFound)
                return Fail(QStringLiteral("no user %1").arg(Printable(args[2])));
            if (outcome != Outcome::Done)
                return Fail(QStringLiteral("not stored"));
            out_ << Printable(args[2]) << (freeze ? " frozen" : " unfrozen") << Qt::endl;
            return kExitOk;
        }
        if (action == QLatin1String("remove") && args.size() == 3) {
            const Outcome outcome = store_->RemoveUser(args[2]);
            if (outcome == Outcome::NotFound)
                return Fail(QStringLiteral("no user %1").arg(Printable(args[2])));
            if (outcome != Outcome::Done)
                return Fail(QStringLiteral("not removed"));
            out_ << Printable(args[2]) << " removed, with the page and sessions" << Qt::endl;
            return kExitOk;
        }
        return Usage(QStringLiteral(
            "users list | users freeze USER [NOTE] | users unfreeze USER | users remove USER"));
    }

    int Pages(const QStringList& args) {
        const QString action = args.value(1);
        if (action == QLatin1String("list") && args.size() == 2) {
            out_ << "文件名\t字节\t用户\t上传时间\n";
            for (const PageSummary& p : store_->Pages()) {
                out_ << Printable(p.name) << "\t" << p.size << "\t" << Printable(p.owner) << "\t"
                     << Printable(p.updatedAt) << "\n";
            }
            out_.flush();
            return kExitOk;
        }
        if (action == QLatin1String("remove") && args.size() == 3) {
            if (!IsStoredPageName(args[2])) {
                return Fail(
                    QStringLiteral("\"%1\" is not a page name (letters and digits, 1 to 30)")
                        .arg(Printable(args[2])));
            }
            if (store_->RemovePage(args[2]) != Outcome::Done) {
                return Fail(QStringLiteral("no page %1").arg(args[2]));
            }
            out_ << "page " << args[2] << " removed" << Qt::endl;
            return kExitOk;
        }
        return Usage(QStringLiteral("pages list | pages remove NAME"));
    }

private:
    QTextStream& out_;
    QTextStream& err_;
    std::unique_ptr<Store> store_;
};

}  // namespace

int RunServiceProgram(const QStringList& arguments, const QString& programFolder, QTextStream& out,
                      QTextStream& err) {
    Commands commands(out, err);
    QString error;
    const auto line = ParseCommandLine(arguments, &error);
    if (!line)
        return commands.Usage(error);
    if (line->help) {
        out << kUsage;
        out.flush();
        return kExitOk;
    }
    if (line->positional.isEmpty())
        return commands.Usage(QStringLiteral("no command given"));
    const QString command = line->positional.first();
    if (line->demo && command != QLatin1String("init")) {
        return commands.Usage(QStringLiteral("--demo belongs to init"));
    }
    const auto values = MergedOptions(*line, &error);
    if (!values)
        return commands.Usage(error);
    const bool serve = command == QLatin1String("serve");
    const auto options = ResolveServeOptions(*values, serve, &error);
    if (!options)
        return commands.Usage(error);

    if (serve) {
        if (line->positional.size() != 1)
            return commands.Usage(QStringLiteral("serve takes no arguments"));
        return Serve(*options, programFolder, out, err);
    }
    if (command == QLatin1String("init")) {
        if (line->positional.size() != 1)
            return commands.Usage(QStringLiteral("init takes no arguments"));
        return commands.Init(line->demo, options->hashCost, options->database);
    }
    using Action = int (Commands::*)(const QStringList&);
    Action action = nullptr;
    if (command == QLatin1String("settings"))
        action = &Commands::Settings;
    if (command == QLatin1String("adverts"))
        action = &Commands::Adverts;
    if (command == QLatin1String("users"))
        action = &Commands::Users;
    if (command == QLatin1String("pages"))
        action = &Commands::Pages;
    if (!action)
        return commands.Usage(QStringLiteral("unknown command \"%1\"").arg(command));
    if (!commands.Open(options->database, false))
        return kExitFailed;
    return (commands.*action)(line->positional);
}

}  // namespace server
