// The records store under attack: many copies of the game on one file, a
// copy that starts while another holds the file, a disk that fails at every
// step in turn, and copies killed at random moments. In each the records
// must add up, never be damaged and never go back.
//
// For a longer run of the kills than ./test makes (a thousand, say):
//   FT_STORE_KILLS=1000 build/release/frontends/desktop/tests/ft_desktop_tests
//     --gtest_filter='StoreAttack.KilledCopies*'    (one command line)

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "frontends/desktop/sqlite_store.h"
#include "frontends/desktop/tests/store_support.h"
#include "frontends/desktop/tests/support.h"
#include "game/game.h"
#include "platform/headless.h"
#include "players/player.h"
#include "script/script_runner.h"

namespace ft::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::FileRecords;
using testing::Records;
using testing::Reports;
using testing::WriteRecords;

const Records kBefore = {{"GamesPlayed", "1000"}, {"HighScore", "5"}, {"TotalJackpots", "2"}};

long long Number(const Records& r, const std::string& key) {
  auto it = r.find(key);
  return it == r.end() ? 0 : std::stoll(it->second);
}

// What a copy reported beyond the file being busy. Copies fighting over one
// file are told it is busy whenever another holds it past the busy wait, as
// a loaded machine makes happen now and then; that is true and loses
// nothing, while any other report is a fault.
std::string ReportsBeyondBusy(const std::string& reports) {
  std::string rest;
  std::size_t start = 0;
  while (start < reports.size()) {
    std::size_t end = reports.find('\n', start);
    if (end == std::string::npos) end = reports.size();
    const std::string line = reports.substr(start, end - start);
    if (!line.empty() && line.find(" is busy (another copy of the game?)") == std::string::npos)
      rest += line + "\n";
    start = end + 1;
  }
  return rest;
}

std::string Integrity(const fs::path& dir) { return testing::Query(dir, "PRAGMA integrity_check"); }

bool AnythingMovedAside(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
  }
  return false;
}

// What a run of the game's --games mode says it played.
struct Played {
  int games = 0;
  long long jackpots = 0;
  int best = 0;
};

Played ParsePlayed(const std::string& out) {
  Played p;
  unsigned long long seed = 0;
  if (std::sscanf(out.c_str(), "played %d games, seed %llu: jackpots %lld, best bank %d", &p.games, &seed,
                  &p.jackpots, &p.best) != 4) {
    p.games = -1;
  }
  return p;
}

// A copy of the game, its standard error beside its output (OUT.err).
pid_t StartGame(const std::vector<std::string>& args, const fs::path& out) {
  return testing::StartGame(args, out, out.string() + ".err");
}

int Wait(pid_t pid) { return testing::WaitForGame(pid); }

// --- Copies side by side -------------------------------------------------------

// Copies of the game, each playing whole games on one data directory at the
// same time: every game, jackpot and best bank of every copy is on the file.
TEST(StoreAttack, CopiesPlayingAtOnceAddUp) {
  constexpr int kCopies = 4, kGames = 40;
  // On a file of earlier records, and on none: copies starting together on
  // a new directory make the file between them.
  for (const bool fresh : {false, true}) {
    const Records before = fresh ? Records{} : kBefore;
    const fs::path dir = testing::FreshDir(fresh ? "attack_copies_fresh" : "attack_copies");
    if (!fresh) WriteRecords(dir, before);
    std::vector<pid_t> copies;
    for (int c = 0; c < kCopies; ++c) {
      copies.push_back(StartGame(
          {"--games", std::to_string(kGames), "--seed", std::to_string(100 + c), "--data-dir", dir.string()},
          dir / ("copy" + std::to_string(c) + ".txt")));
    }
    Played all;
    all.best = static_cast<int>(Number(before, "HighScore"));
    for (int c = 0; c < kCopies; ++c) {
      EXPECT_EQ(Wait(copies[static_cast<std::size_t>(c)]), 0) << "copy " << c;
      const fs::path out = dir / ("copy" + std::to_string(c) + ".txt");
      const Played p = ParsePlayed(testing::ReadFile(out));
      EXPECT_EQ(p.games, kGames) << testing::ReadFile(out);
      EXPECT_EQ(ReportsBeyondBusy(testing::ReadFile(out.string() + ".err")), "")
          << "copy " << c << (fresh ? " on a new file" : "");
      all.games += p.games;
      all.jackpots += p.jackpots;
      all.best = std::max(all.best, p.best);
    }
    const Records after = FileRecords(dir);
    EXPECT_EQ(Number(after, "GamesPlayed"), Number(before, "GamesPlayed") + kCopies * kGames);
    EXPECT_EQ(Number(after, "TotalJackpots"), Number(before, "TotalJackpots") + all.jackpots);
    EXPECT_EQ(Number(after, "HighScore"), all.best);
    std::printf("%d copies x %d games added up%s: GamesPlayed %lld, %lld jackpots, best bank %d\n", kCopies,
                kGames, fresh ? " on a new file" : "", Number(after, "GamesPlayed"), all.jackpots, all.best);
  }
}

// The same for the store alone, with many jackpots a game: processes making
// game overs of random jackpots and banks as fast as they can.
TEST(StoreAttack, ProcessesMakingGameOversAtOnceAddUp) {
  constexpr int kProcesses = 4, kGameOvers = 150;
  const fs::path dir = testing::FreshDir("attack_processes");
  WriteRecords(dir, kBefore);
  struct Expected {
    long long jackpots = 0;
    int best = 0;
  };
  auto plan = [](int process, Expected* expected, IntStore* store) {
    std::mt19937 draw(static_cast<unsigned>(process) + 1);
    for (int g = 0; g < kGameOvers; ++g) {
      const int bank = static_cast<int>(draw() % 5000), jackpots = static_cast<int>(draw() % 3);
      if (expected != nullptr) {
        expected->jackpots += jackpots;
        expected->best = std::max(expected->best, bank);
      }
      if (store == nullptr) continue;
      StoreChanges together(*store);
      if (bank > store->GetInt("HighScore")) store->RaiseInt("HighScore", bank);
      store->AddToInt("TotalJackpots", jackpots);
      store->AddToInt("GamesPlayed", 1);
    }
  };
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    if (pid == 0) {
      std::string reports;
      SqliteStore store(dir.string(), [&](std::string_view line) { (reports += line) += '\n'; });
      plan(p, nullptr, &store);
      const bool saved = store.Finish();
      std::ofstream(dir / ("process" + std::to_string(p) + ".reports")) << reports;
      _exit(saved ? 0 : 1);
    }
    children.push_back(pid);
  }
  Expected expected;
  expected.best = static_cast<int>(Number(kBefore, "HighScore"));
  for (int p = 0; p < kProcesses; ++p) plan(p, &expected, nullptr);
  for (int p = 0; p < kProcesses; ++p) {
    EXPECT_EQ(Wait(children[static_cast<std::size_t>(p)]), 0)
        << "process " << p << " could not save everything";
    EXPECT_EQ(ReportsBeyondBusy(testing::ReadFile(dir / ("process" + std::to_string(p) + ".reports"))), "")
        << "process " << p;
  }
  const Records after = FileRecords(dir);
  EXPECT_EQ(Number(after, "GamesPlayed"), Number(kBefore, "GamesPlayed") + kProcesses * kGameOvers);
  EXPECT_EQ(Number(after, "TotalJackpots"), Number(kBefore, "TotalJackpots") + expected.jackpots);
  EXPECT_EQ(Number(after, "HighScore"), expected.best);
}

// --- A copy that starts while another holds the file ---------------------------

// Waits (a bounded while) until the file holds the text; false if it never does.
bool WaitForText(const fs::path& file, const std::string& text) {
  for (int i = 0; i < 3000; ++i) {
    if (testing::ReadFile(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// Another process holds the file while a copy starts and plays all its
// games, and lets go only as the copy is ending: the copy's last moments of
// trying put every game on the file.
TEST(StoreAttack, ACopyStartingWhileTheFileIsHeldSavesEveryGame) {
  constexpr int kGames = 20;
  const fs::path dir = testing::FreshDir("attack_held");
  WriteRecords(dir, kBefore);
  int held[2], release[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    close(held[0]);
    close(release[1]);
    testing::Holder hold(dir);
    char signal = 1;
    if (write(held[1], &signal, 1) != 1 || read(release[0], &signal, 1) != 1) _exit(1);
    hold.Release();
    _exit(0);
  }
  close(held[1]);
  close(release[0]);
  char signal = 0;
  ASSERT_EQ(read(held[0], &signal, 1), 1);
  close(held[0]);
  const fs::path out = dir / "copy.txt";
  const pid_t copy =
      StartGame({"--games", std::to_string(kGames), "--seed", "7", "--data-dir", dir.string()}, out);
  const bool playedWhileHeld = WaitForText(out, "played ");
  ASSERT_EQ(write(release[1], &signal, 1), 1);
  close(release[1]);
  EXPECT_EQ(Wait(holder), 0);
  const int status = Wait(copy);
  EXPECT_TRUE(playedWhileHeld) << "the copy did not finish its games";
  EXPECT_EQ(status, 0) << testing::ReadFile(out.string() + ".err");
  const Played p = ParsePlayed(testing::ReadFile(out));
  ASSERT_EQ(p.games, kGames);
  const Records after = FileRecords(dir);
  EXPECT_EQ(Number(after, "GamesPlayed"), Number(kBefore, "GamesPlayed") + kGames);
  EXPECT_EQ(Number(after, "TotalJackpots"), Number(kBefore, "TotalJackpots") + p.jackpots);
  EXPECT_EQ(Number(after, "HighScore"), std::max<long long>(p.best, Number(kBefore, "HighScore")));
  const std::vector<std::string> lines = testing::Lines(testing::ReadFile(out.string() + ".err"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("is busy"), std::string::npos) << lines[0];
}

// --- A disk that fails ----------------------------------------------------------

// The file operations a fault can be put in.
enum Op { kRead, kWrite, kSync, kLock, kOps };

// What the faulty file system does: the n-th call of one operation fails
// (and, when sticky, every later one too).
struct FaultPlan {
  std::atomic<long long> calls[kOps];
  std::atomic<int> op{-1};
  std::atomic<long long> at{0};
  std::atomic<bool> sticky{false};
  std::atomic<int> code{SQLITE_IOERR};
  std::atomic<long long> injected{0};
  // Calls made from the game's own thread while it plays.
  std::atomic<bool> watching{false};
  std::thread::id game;
  std::atomic<long long> gameThreadCalls{0};

  void Reset(int failing, long long n, bool stick, int result) {
    for (auto& c : calls) c = 0;
    op = failing;
    at = n;
    sticky = stick;
    code = result;
    injected = 0;
    watching = false;
    gameThreadCalls = 0;
  }
  bool Fails(Op o) {
    if (watching && std::this_thread::get_id() == game) ++gameThreadCalls;
    const long long n = ++calls[o];
    const bool fail = op == o && (n == at || (sticky && n > at));
    if (fail) ++injected;
    return fail;
  }
};

FaultPlan& Plan() {
  static FaultPlan plan;
  return plan;
}

// A file of the faulty file system: the real file follows it in memory.
struct FaultFile {
  sqlite3_file base;
  sqlite3_file* real;
};
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

const sqlite3_io_methods kFaultMethods = {
    1,
    [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
    [](sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
      return Plan().Fails(kRead) ? SQLITE_IOERR_READ : Real(f)->pMethods->xRead(Real(f), buf, n, off);
    },
    [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
      return Plan().Fails(kWrite) ? Plan().code.load() : Real(f)->pMethods->xWrite(Real(f), buf, n, off);
    },
    [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
    // No power is cut in these tests, so a sync that succeeds need not wait for the disk.
    [](sqlite3_file*, int) { return Plan().Fails(kSync) ? SQLITE_IOERR_FSYNC : SQLITE_OK; },
    [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
    [](sqlite3_file* f, int level) {
      return Plan().Fails(kLock) ? SQLITE_IOERR_LOCK : Real(f)->pMethods->xLock(Real(f), level);
    },
    [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); },
    [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

sqlite3_vfs* Root(sqlite3_vfs* v) { return static_cast<sqlite3_vfs*>(v->pAppData); }

constexpr const char* kFaultVfs = "faulty";

void RegisterFaultVfs() {
  if (sqlite3_vfs_find(kFaultVfs) != nullptr) return;
  sqlite3_vfs* root = sqlite3_vfs_find(nullptr);
  static sqlite3_vfs vfs{};
  vfs.iVersion = 2;
  vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + root->szOsFile;
  vfs.mxPathname = root->mxPathname;
  vfs.zName = kFaultVfs;
  vfs.pAppData = root;
  vfs.xOpen = [](sqlite3_vfs* v, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<FaultFile*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    const int rc = Root(v)->xOpen(Root(v), name, f->real, flags, outFlags);
    f->base.pMethods = f->real->pMethods != nullptr ? &kFaultMethods : nullptr;
    return rc;
  };
  vfs.xDelete = [](sqlite3_vfs* v, const char* name, int sync) {
    return Root(v)->xDelete(Root(v), name, sync);
  };
  vfs.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
    return Root(v)->xAccess(Root(v), name, flags, out);
  };
  vfs.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
    return Root(v)->xFullPathname(Root(v), name, n, out);
  };
  vfs.xDlOpen = [](sqlite3_vfs* v, const char* name) { return Root(v)->xDlOpen(Root(v), name); };
  vfs.xDlError = [](sqlite3_vfs* v, int n, char* out) { Root(v)->xDlError(Root(v), n, out); };
  vfs.xDlSym = [](sqlite3_vfs* v, void* h, const char* sym) { return Root(v)->xDlSym(Root(v), h, sym); };
  vfs.xDlClose = [](sqlite3_vfs* v, void* h) { Root(v)->xDlClose(Root(v), h); };
  vfs.xRandomness = [](sqlite3_vfs* v, int n, char* out) { return Root(v)->xRandomness(Root(v), n, out); };
  vfs.xSleep = [](sqlite3_vfs* v, int us) { return Root(v)->xSleep(Root(v), us); };
  vfs.xCurrentTime = [](sqlite3_vfs* v, double* t) { return Root(v)->xCurrentTime(Root(v), t); };
  vfs.xGetLastError = [](sqlite3_vfs* v, int n, char* out) {
    return Root(v)->xGetLastError(Root(v), n, out);
  };
  vfs.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* t) {
    return Root(v)->xCurrentTimeInt64(Root(v), t);
  };
  ASSERT_EQ(sqlite3_vfs_register(&vfs, 0), SQLITE_OK);
}

struct FaultRun {
  bool saved = false;
  Records file;
  std::string integrity;
  std::vector<std::string> lines;
  bool movedAside = false;
  long long injected = 0, gameThreadCalls = 0;
  int gamesFinished = 0;
  long long jackpots = 0;
  int best = 0;
  long long calls[kOps] = {};
};

constexpr int kFaultGames = 3;

// A copy plays kFaultGames games on the faulty file system.
FaultRun PlayOnAFailingDisk(const std::string& name, int op, long long n, bool sticky, int code) {
  const fs::path dir = testing::FreshDir(name);
  WriteRecords(dir, kBefore);
  FaultPlan& plan = Plan();
  plan.Reset(op, n, sticky, code);
  FaultRun run;
  Reports reports;
  {
    StoreTimings t;
    t.busyWait = 1000ms;
    t.retryPause = 1ms;
    t.refreshEvery = 5ms;
    t.exitWait = sticky ? 20ms : 2000ms;
    t.vfs = kFaultVfs;
    SqliteStore store(dir.string(), reports.reporter(), t);
    HeadlessPlatform headless;
    headless.random.Reseed(static_cast<std::uint64_t>(n));
    Game game(Platform{headless.audio, headless.random, store, headless.log, headless.links, headless.adverts,
                       headless.stats, headless.waiter});
    plan.game = std::this_thread::get_id();
    plan.watching = true;
    game.Start();
    run.best = static_cast<int>(Number(kBefore, "HighScore"));
    for (int g = 0; g < kFaultGames; ++g) {
      int won = 0;
      const script::PlayOutcome outcome =
          script::PlayDemo(game, script::kHeadlessFrameSeconds, [&](long long) {
            if (game.shared.gameState != GameState::GameOver) won = game.reel.JackpotsNotStored();
          });
      if (!outcome.reached) break;
      ++run.gamesFinished;
      run.jackpots += won;
      run.best = std::max(run.best, game.shared.bank);
      // The writer has time to meet the fault between games.
      std::this_thread::sleep_for(2ms);
    }
    plan.watching = false;
    run.saved = store.Finish();
  }
  run.injected = plan.injected;
  run.gameThreadCalls = plan.gameThreadCalls;
  for (int o = 0; o < kOps; ++o) run.calls[o] = plan.calls[o];
  plan.Reset(-1, 0, false, SQLITE_OK);
  run.lines = reports.Lines();
  run.integrity = Integrity(dir);
  run.file = FileRecords(dir);
  run.movedAside = AnythingMovedAside(dir);
  return run;
}

struct FaultKind {
  Op op;
  int code;
  const char* name;
};
const FaultKind kFaultKinds[] = {{kRead, SQLITE_IOERR_READ, "read"},
                                 {kWrite, SQLITE_FULL, "write_full"},
                                 {kWrite, SQLITE_IOERR_WRITE, "write"},
                                 {kSync, SQLITE_IOERR_FSYNC, "sync"},
                                 {kLock, SQLITE_IOERR_LOCK, "lock"}};

// The calls of each operation that a copy's games make on a healthy disk.
// The faults are put at each call over twice that range, since the writer
// may gather the games' changes differently from one run to the next.
// Each test has directories of its own, since ctest runs tests side by side.
std::string TestDir(const char* what) {
  return std::string("attack_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
         what;
}

long long CallsInAHealthyRun(Op op) {
  static long long calls[kOps] = {};
  if (calls[op] == 0) {
    const FaultRun healthy = PlayOnAFailingDisk(TestDir("healthy"), -1, 0, false, SQLITE_OK);
    for (int o = 0; o < kOps; ++o) calls[o] = healthy.calls[o];
  }
  return calls[op];
}

constexpr long long kMostFaultsPerKind = 80;
long long FaultRange(Op op) { return std::min(2 * CallsInAHealthyRun(op), kMostFaultsPerKind); }

// One fault, at each call in turn: the copy reports it once, plays on, and
// saves every game once the disk works again.
TEST(StoreAttack, EveryFailingCallOfTheDiskIsSurvived) {
  RegisterFaultVfs();
  long long cases = 0, injected = 0;
  for (const FaultKind& kind : kFaultKinds) {
    const long long range = FaultRange(kind.op);
    ASSERT_GT(range, 0) << kind.name;
    for (long long n = 1; n <= range; ++n) {
      const FaultRun run = PlayOnAFailingDisk(TestDir("run"), kind.op, n, false, kind.code);
      const std::string where = std::string(kind.name) + " fault at call " + std::to_string(n);
      ++cases;
      injected += run.injected;
      ASSERT_EQ(run.gamesFinished, kFaultGames) << where;
      EXPECT_EQ(run.integrity, "ok") << where;
      EXPECT_FALSE(run.movedAside) << where << ": " << (run.lines.empty() ? "" : run.lines.front());
      EXPECT_TRUE(run.saved) << where;
      // Every fault that struck is told once; a run the fault never reached tells nothing.
      EXPECT_EQ(run.lines.size(), run.injected > 0 ? 1u : 0u)
          << where << ": " << (run.lines.empty() ? "" : run.lines.back());
      EXPECT_EQ(run.gameThreadCalls, 0) << where << ": the game waited for the disk";
      EXPECT_EQ(Number(run.file, "GamesPlayed"), Number(kBefore, "GamesPlayed") + kFaultGames) << where;
      EXPECT_EQ(Number(run.file, "TotalJackpots"), Number(kBefore, "TotalJackpots") + run.jackpots) << where;
      EXPECT_EQ(Number(run.file, "HighScore"), run.best) << where;
      if (::testing::Test::HasFailure()) return;
    }
  }
  std::printf("%lld runs with one fault each, %lld faults injected, each survived\n", cases, injected);
}

// A disk that stays broken from some call on (a full disk): the copy plays
// on and names what it could not save; the file holds whole game overs from
// before, never a damaged or smaller value.
TEST(StoreAttack, ADiskThatStaysBrokenLosesNothingItHad) {
  RegisterFaultVfs();
  long long cases = 0, injected = 0;
  for (const FaultKind& kind : kFaultKinds) {
    const long long range = FaultRange(kind.op);
    for (long long n = 1; n <= range; n += 3) {
      const FaultRun run = PlayOnAFailingDisk(TestDir("run"), kind.op, n, true, kind.code);
      const std::string where = std::string(kind.name) + " faults from call " + std::to_string(n);
      ++cases;
      injected += run.injected;
      ASSERT_EQ(run.gamesFinished, kFaultGames) << where;
      EXPECT_EQ(run.integrity, "ok") << where;
      EXPECT_FALSE(run.movedAside) << where;
      EXPECT_EQ(run.gameThreadCalls, 0) << where;
      EXPECT_LE(run.lines.size(), 2u) << where;
      if (!run.saved) {
        ASSERT_FALSE(run.lines.empty()) << where;
        EXPECT_NE(run.lines.back().find("could not save"), std::string::npos)
            << where << ": " << run.lines.back();
      }
      const long long games = Number(run.file, "GamesPlayed") - Number(kBefore, "GamesPlayed");
      EXPECT_GE(games, 0) << where;
      EXPECT_LE(games, kFaultGames) << where;
      EXPECT_GE(Number(run.file, "TotalJackpots"), Number(kBefore, "TotalJackpots")) << where;
      EXPECT_GE(Number(run.file, "HighScore"), Number(kBefore, "HighScore")) << where;
      if (run.saved) {
        EXPECT_EQ(games, kFaultGames) << where;
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
  std::printf("%lld runs on a disk that stays broken, %lld faults injected, none lost a record\n", cases,
              injected);
}

// --- Copies killed at random moments --------------------------------------------

TEST(StoreAttack, KilledCopiesNeverDamageOrLoseRecords) {
  const char* asked = std::getenv("FT_STORE_KILLS");
  const int kills = asked != nullptr ? std::max(1, std::atoi(asked)) : 30;
  const fs::path dir = testing::FreshDir("attack_kills");
  WriteRecords(dir, kBefore);
  const unsigned seed = std::random_device{}();
  std::mt19937 draw(seed);
  // Every other copy is killed at a moment from its start (opening the file,
  // perhaps); the others once they have saved a game, in mid-play.
  std::uniform_int_distribution<int> fromStart(0, 120'000), inPlay(0, 30'000);  // microseconds
  Records last = FileRecords(dir);
  for (int k = 0; k < kills; ++k) {
    const pid_t pid = StartGame(
        {"--games", "1000000", "--seed", std::to_string(k), "--data-dir", dir.string()}, dir / "killed.txt");
    if (k % 2 == 1) {
      for (int i = 0; i < 3000 && Number(FileRecords(dir), "GamesPlayed") == Number(last, "GamesPlayed"); ++i)
        std::this_thread::sleep_for(1ms);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(k % 2 == 1 ? inPlay(draw) : fromStart(draw)));
    kill(pid, SIGKILL);
    Wait(pid);
    const std::string where =
        "kill " + std::to_string(k + 1) + " (moments seeded " + std::to_string(seed) + ")";
    ASSERT_EQ(Integrity(dir), "ok") << where;
    ASSERT_FALSE(AnythingMovedAside(dir)) << where;
    const Records now = FileRecords(dir);
    for (const auto& [key, value] : last)
      ASSERT_GE(Number(now, key), std::stoll(value)) << where << ": " << key;
    last = now;
  }
  EXPECT_GT(Number(last, "GamesPlayed"), Number(kBefore, "GamesPlayed")) << "no kill came after a saved game";
  // The file is as good to the game as it ever was.
  const fs::path out = dir / "after.txt";
  EXPECT_EQ(Wait(StartGame({"--games", "1", "--data-dir", dir.string()}, out)), 0);
  EXPECT_EQ(testing::ReadFile(out.string() + ".err"), "");
  EXPECT_EQ(Number(FileRecords(dir), "GamesPlayed"), Number(last, "GamesPlayed") + 1);
  std::printf("%d kills survived; GamesPlayed %lld -> %lld\n", kills, Number(kBefore, "GamesPlayed"),
              Number(last, "GamesPlayed"));
}

}  // namespace
}  // namespace ft::desktop
