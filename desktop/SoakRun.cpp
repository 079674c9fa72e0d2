/*
 * Runs a host process again and again on one device directory and checks after a life whether
 * stored progress went down. run() fixes the clock and directory, then calls live() while
 * timeLeft() allows; live() picks a kill point, follows the host's lines in readLife(), waits for
 * its end and has checkStored() take a new reading. `stored` is the shared baseline:
 * checkMapLine() compares against it during a life and checkStored() replaces it afterwards, so
 * the order of these steps matters. Problems go through report() into `found`, which decides the
 * exit code.
 */
#include "desktop/SoakRun.h"

#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <thread>

#include "desktop/HostLife.h"

namespace {

namespace fs = std::filesystem;

// A host that prints nothing for this long has hung.
const int kSilenceMs = 60000;
// After the kill point's line the host runs on for up to this long before the kill lands.
const int kMostKillDelayMs = 15;
// The host as the soak runs it: offline, milestone lines only, unpaced.
const std::vector<std::string> kHostArguments = {"--offline", "--quiet",  "--episodes",
                                                 "2",         "--frames", "5000000"};
// These three are compared with the start of a host line, character for character. If the host's
// wording changes, the matching check stops firing without any error.
const char* const kCourseDone = "== The player has cleared episodes";
const char* const kStuck = "== The player is stuck";
const char* const kMapShows = "== The map shows episode";

bool parseNumber(const std::string& text, double* value) {
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "10" leaves `end` at the terminator, "10m" leaves it at the
    // m and fails. Empty text also leaves `end` at a terminator, so it needs its own test.
    return !text.empty() && end && *end == '\0';
}

// The numbers of a map line, in order: episode, best stage, wands, most wands, gold, pieces.
std::vector<long long> numbersIn(const std::string& line) {
    std::vector<long long> numbers;
    for (size_t at = 0; at < line.size();) {
        // A minus belongs to a number only when a digit follows it, so "a - 3" gives 3 and "-3"
        // gives -3.
        if (isdigit(static_cast<unsigned char>(line[at])) ||
            (line[at] == '-' && at + 1 < line.size() && isdigit(static_cast<unsigned char>(line[at + 1])))) {
            size_t used = 0;
            numbers.push_back(std::stoll(line.substr(at), &used));
            // stoll tells how many characters it took, and skipping them keeps the later digits of
            // 120 from being read again as 20 and 0.
            at += used;
        } else {
            ++at;
        }
    }
    return numbers;
}

}  // namespace

// A known option with a missing or out-of-range value fails its own branch and falls through to
// the last one, so it is refused just like an unknown option. Options accepted before the error
// stay set.
bool SoakRun::parse(const std::vector<std::string>& arguments, Options* options, std::string* error) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        double number = 0;
        if (argument == "--help" || argument == "-h") {
            options->help = true;
        } else if (argument == "--minutes" && hasValue && parseNumber(arguments[i + 1], &number) &&
                   number > 0) {
            options->minutes = number;
            ++i;
        } else if (argument == "--lives" && hasValue && parseNumber(arguments[i + 1], &number) &&
                   number >= 1 && number == static_cast<int>(number)) {
            // Comparing the number with its int cast refuses fractions: 2.5 becomes 2 and does not
            // match, 3 does.
            options->lives = static_cast<int>(number);
            ++i;
        } else if (argument == "--seed" && hasValue && parseNumber(arguments[i + 1], &number) &&
                   number >= 0) {
            options->seed = static_cast<unsigned>(number);
            // Zero is a valid seed, so the value alone cannot show whether one was given.
            options->seedGiven = true;
            ++i;
        } else if ((argument == "--dir" || argument == "--host") && hasValue && !arguments[i + 1].empty()) {
            (argument == "--dir" ? options->dir : options->host) = arguments[++i];
        } else {
            *error = "cannot use \"" + argument + "\"" + (hasValue ? "" : " here");
            return false;
        }
    }
    return true;
}

const char* SoakRun::usage() {
    return "usage: glimmerknot-soak [--minutes M] [--lives N] [--seed S] [--dir DIR] [--host PATH]\n"
           "  --minutes M  soak this long (default 10), then report\n"
           "  --lives N    stop after N lives of the host even when time is left\n"
           "  --seed S     the random kill points of an earlier soak again\n"
           "  --dir DIR    keep the devices and the log of every life here (default: a new\n"
           "               directory under /tmp, printed at the start)\n"
           "  --host PATH  the desktop host to soak (default: the one built beside the soak)\n"
           "Exit code 0 when nothing stored went backwards and the host never crashed, hung or got\n"
           "stuck; 1 otherwise.\n";
}

SoakRun::SoakRun(const Options& given, std::ostream& output) : options(given), out(output) {
    // The drawn seed is kept in the options so that run() and summarise() can print it and --seed
    // can repeat it.
    if (!options.seedGiven) options.seed = std::random_device()();
    random.seed(options.seed);
}

int SoakRun::run() {
    startedAt = std::chrono::steady_clock::now();
    if (options.dir.empty()) {
        char pattern[] = "/tmp/gk-soak-XXXXXX";
        // mkdtemp replaces the X's in place, which is why the pattern is a writable array and not
        // a pointer to a literal.
        if (const char* made = mkdtemp(pattern)) options.dir = made;
    }
    std::error_code made;
    fs::create_directories(options.dir, made);
    out << "== Soak of " << options.host << " for " << options.minutes << " minute(s)"
        << (options.lives > 0 ? ", at most " + std::to_string(options.lives) + " lives" : std::string())
        << ", seed " << options.seed << "; devices and logs in " << options.dir << "\n";
    startDevice();
    while (timeLeft()) live();
    summarise();
    return found.empty() ? 0 : 1;
}

// Asked only between lives: a life that starts just before the deadline still runs to its end, so
// a soak can last longer than its minutes.
bool SoakRun::timeLeft() const {
    if (cannotRun || (options.lives > 0 && lives >= options.lives)) return false;
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - startedAt;
    return spent.count() < options.minutes * 60;
}

void SoakRun::startDevice() {
    ++deviceNumber;
    device = (fs::path(options.dir) / ("device-" + std::to_string(deviceNumber))).string();
    std::error_code made;
    fs::create_directories(device, made);
    // An empty reading has no records and counters of -1, so the first comparison on a new device
    // finds nothing lost.
    stored = StoredProgress();
}

void SoakRun::live() {
    ++lives;
    Life life(KillPoint::pick(random));
    // Lives are numbered across the whole soak, not per device, so the first log in device-2 may
    // be life-7.log.
    std::ofstream log(fs::path(device) / ("life-" + std::to_string(lives) + ".log"));
    HostLife host;
    if (!host.start(options.host, kHostArguments, device)) {
        report("life " + std::to_string(lives) + ": the host could not be started");
        return;
    }
    readLife(host, life, log);
    int code = 0;
    const bool exited = host.wait(&code);
    // After a signal `code` holds the signal's number. SIGKILL is expected only when the kill
    // point was used; the kill after a silence leaves `killed` false, so a hung host is reported
    // here as well.
    if (!exited && !(life.killed && code == SIGKILL))
        report("life " + std::to_string(lives) + ": the host ended by signal " + std::to_string(code));
    if (exited && code == HostLife::kCannotRun) {
        report("life " + std::to_string(lives) + ": " + options.host + " cannot be run; the soak stops");
        // Ends the loop through timeLeft(); otherwise the same failure would repeat until the time
        // is up.
        cannotRun = true;
        return;
    }
    if (exited && code != 0)
        report("life " + std::to_string(lives) + ": the host exited with " + std::to_string(code));
    // The host can finish during the short delay before the kill lands. Such a life ended by
    // itself and must not count among the kills.
    if (exited) life.killed = false;
    checkStored(life);
    // A host killed after printing the course line has not exited, so the next life goes on with
    // the same device.
    if (life.courseDone && exited) {
        ++rounds;
        out << "== Device " << deviceNumber
            << " has cleared the course; the soak goes on with a new device.\n";
        startDevice();
    }
}

// Reads until the host's output ends, also after the kill, so lines printed before it died still
// reach the log.
void SoakRun::readLife(HostLife& host, Life& life, std::ofstream& log) {
    bool mapChecked = false;
    for (;;) {
        std::string line;
        const HostLife::Read read = host.readLine(kSilenceMs, &line);
        if (read == HostLife::Read::Ended) return;
        if (read == HostLife::Read::Silent) {
            report("life " + std::to_string(lives) + ": the host printed nothing for a minute");
            host.killNow();
            return;
        }
        log << line << "\n";
        if (!mapChecked && line.rfind(kMapShows, 0) == 0) {
            // Only the first map can be held against the baseline, because pieces may be spent on
            // unlocks later in the life.
            mapChecked = true;
            checkMapLine(line);
        }
        if (line.rfind(kCourseDone, 0) == 0) life.courseDone = true;
        if (line.rfind(kStuck, 0) == 0) report("life " + std::to_string(lives) + ": " + line.substr(3, 80));
        if (!life.killed && life.point.reachedWith(line)) {
            // The delay comes from the same generator as the kill points, so the seed governs
            // both. It spreads kills from 0 to 15 ms after the line, into whatever work follows
            // it.
            const int delay = std::uniform_int_distribution<int>(0, kMostKillDelayMs)(random);
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            host.killNow();
            life.killed = true;
            life.killedAfter = line;
        }
    }
}

// The first map of a life shows what the device had stored when the life began, or more.
void SoakRun::checkMapLine(const std::string& line) {
    // The prefix is cut off first so that only the values after it are counted, by position: 1 is
    // the best stage, 4 the gold, 5 the pieces.
    const std::vector<long long> numbers = numbersIn(line.substr(std::string(kMapShows).size()));
    if (numbers.size() < 6) return;
    const long long best = numbers[1], gold = numbers[4], pieces = numbers[5];
    const std::string life = "life " + std::to_string(lives) + ": the map shows ";
    // The best stage is stored twice, in the stage records and in the settings, and the map must
    // reach the higher of the two.
    if (best < stored.bestStage() || best < stored.bestStageSetting)
        report(life + "best stage " + std::to_string(best) + ", the device had stored " +
               std::to_string(std::max<long long>(stored.bestStage(), stored.bestStageSetting)));
    if (stored.gold >= 0 && gold < stored.gold)
        report(life + std::to_string(gold) + " gold, the device had stored " + std::to_string(stored.gold));
    if (stored.pieces >= 0 && pieces < stored.pieces)
        report(life + std::to_string(pieces) + " pieces, the device had stored " +
               std::to_string(stored.pieces));
}

void SoakRun::checkStored(const Life& life) {
    const StoredProgress now = StoredProgress::read(device);
    std::vector<std::string> back = now.wentBackFrom(stored);
    // Files that cannot be read count as problems of this life, next to real losses.
    back.insert(back.end(), now.problems.begin(), now.problems.end());
    if (life.killed) ++kills[life.point.kind()];
    out << "life " << lives << " (device " << deviceNumber << "): ";
    if (life.killed)
        out << "killed " << life.point.name() << " after \"" << life.killedAfter << "\"";
    else
        out << (life.courseDone ? "the course is done" : "ended by itself");
    out << "; stored: " << now.summary() << (back.empty() ? "; nothing went backwards" : "") << "\n";
    for (const std::string& problem : back)
        report("life " + std::to_string(lives) + " (device " + std::to_string(deviceNumber) +
               "): " + problem);
    out.flush();
    // The baseline moves on even after a loss, so one loss is reported once and not again after
    // each later life.
    stored = now;
}

// Prints at once and also keeps the text for the closing list; a single entry makes run() return
// 1.
void SoakRun::report(const std::string& problem) {
    found.push_back(problem);
    out << "!! " << problem << "\n";
}

void SoakRun::summarise() const {
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - startedAt;
    int killed = 0;
    for (const auto& entry : kills) killed += entry.second;
    out << "\n== Soak: " << lives << " lives in " << std::fixed << std::setprecision(1) << spent.count() / 60
        << " minute(s), seed " << options.seed << "; " << rounds << " device(s) cleared the course; "
        << killed << " kills:";
    // Goes through the kinds rather than the map's entries, so a kind that was never hit shows as
    // 0.
    for (int kind = 0; kind < KillPoint::kKinds; ++kind) {
        auto count = kills.find(kind);
        out << (kind ? ", " : " ") << (count == kills.end() ? 0 : count->second) << " "
            << KillPoint::nameOf(static_cast<KillPoint::Kind>(kind));
    }
    if (found.empty()) {
        out << ". Nothing stored went backwards.\n";
        return;
    }
    out << ".\n== " << found.size() << " problem(s):\n";
    for (const std::string& problem : found) out << "  " << problem << "\n";
}
