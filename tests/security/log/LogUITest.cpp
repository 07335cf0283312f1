/*
 * Exercises the SQLite-backed log through CLogUI and checks the outcome from outside, with a
 * second SQLite connection, the sqlite3 shell or the file system. Many tests open a log to have
 * the table made, let another client fill it, open the log again and then add or query rows. The
 * boxes and sleeps recorded by the fixture show whether a failure was reported and how long a lock
 * was waited for. The archiving tests rely on the limit of 20000 rows that applies without a
 * LogSize setting, so they fill the table up to or near it first.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "platform/os/Clock.h"
#include "platform/os/process/Environment.h"
#include "security/log/LogTestSupport.h"

namespace {

namespace sfs = std::filesystem;

std::string FileBytes(const sfs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

SMessageItem LogItem(int64_t time, const CStr& text, int32_t severity = kSeverityNormal) {
  return SMessageItem(time, CStr(u"ana"), CStr(u"Analyst"), kMessageLogOnly, severity, text, 0);
}

using CLogDatabase = CLogFixture;

// Gives the permission bits together with setuid, setgid and sticky. A file that cannot be
// examined gives 0, so a comparison with 0600 fails for a missing file too.
unsigned Mode(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(CLogDatabase, RowsAreWhatAnySqliteClientReads) {
  auto log = OpenLog();
  // "cm³/g", a character outside the BMP and a CR LF line end.
  ASSERT_TRUE(log->Add(LogItem(1700000000, CStr(u"5 cm\u00B3/g \U0001F600\r\nnext"))));
  EXPECT_EQ(log->GetRowCount(), 1);
  log.reset();

  auto shell = [&](const std::string& sql) {
    return testsupport::RunProgram({"sqlite3", Database().string(), sql}).output;
  };
  EXPECT_EQ(shell("SELECT sql FROM sqlite_master WHERE name = 'HvlAppLog'"),
            "CREATE TABLE HvlAppLog (ID INTEGER PRIMARY KEY AUTOINCREMENT,TimeStamp INTEGER, UserName VARCHAR, "
            "AccountType VARCHAR, Severity INTEGER, Message VARCHAR)\n");
  EXPECT_EQ(shell("SELECT typeof(ID), typeof(TimeStamp), typeof(UserName), typeof(AccountType), typeof(Severity), "
                  "typeof(Message), TimeStamp, UserName, AccountType, Severity FROM HvlAppLog"),
            "integer|integer|text|text|integer|text|1700000000|ana|Analyst|2\n");
  // The text is stored as UTF-8: the superscript three is C2B3, the character outside the BMP is
  // F09F9880, and the line end stays 0D0A.
  EXPECT_EQ(shell("SELECT hex(Message) FROM HvlAppLog"), "3520636DC2B32F6720F09F98800D0A6E657874\n");
  EXPECT_EQ(shell("PRAGMA integrity_check"), "ok\n");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CLogDatabase, RowLimitComesFromTheSettingsFile) {
  const struct {
    const char* keys;
    int32_t limit;
  } cases[] = {{"", 20000},
               {"LogSize=5000\n", 20000},
               {"LogSize=150000\n", 150000},
               {"LogSize=300000\n", 200000},
               {"LogSize=-1\n", 200000}};
  // 150000 lies between the bounds and is taken as it is, 5000 is raised to 20000 and 300000
  // lowered to 200000. The negative size gives the upper bound, not the lower one.
  for (const auto& c : cases) {
    WriteSettings(c.keys);
    CLogUI log(SettingsSpec());
    ASSERT_TRUE(log.Init());
    EXPECT_EQ(log.GetRowLimit(), c.limit) << c.keys;
    EXPECT_FALSE(log.IsOpen());
  }
}

TEST_F(CLogDatabase, QueryTakesSeveritiesAndStampsNewestFirst) {
  // The returned log is destroyed at the end of this statement; the call is there to create the
  // table that InsertClientRows writes to.
  OpenLog();
  InsertClientRows(10);  // stamps 1000..1009, severities 0..4 twice
  CClientDb client(Database());
  ASSERT_EQ(client.Exec("INSERT INTO HvlAppLog (TimeStamp, UserName, AccountType, Severity, Message) "
                        "VALUES (1003, 'late', 'x', 1, 'stamped earlier, written last')"),
            SQLITE_OK);
  auto log = OpenLog();
  const CStr own(CStr::FromUtf8(Database().string()));

  // Ten client rows less the two of severity 4, plus the late row, make nine. Newest means written
  // last: the row stamped 1003 comes before row 8, which is stamped 1008.
  std::vector<SMessageItem> rows = log->Query(own, 0, 5000, {});
  ASSERT_EQ(rows.size(), 9u);  // severity 4 (rows 4 and 9) only when asked for
  EXPECT_EQ(rows[0].userName, CStr(u"late"));
  EXPECT_EQ(rows[0].accountType, CStr(u"x"));
  EXPECT_EQ(rows[0].time, 1003);
  EXPECT_EQ(rows[1].text, CStr(u"row 8"));
  for (const SMessageItem& row : rows) EXPECT_NE(row.severity, 4);

  rows = log->Query(own, 1003, 1003, {});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text, CStr(u"stamped earlier, written last"));
  EXPECT_EQ(rows[1].text, CStr(u"row 3"));

  rows = log->Query(own, 0, 5000, {4});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text, CStr(u"row 9"));
  EXPECT_TRUE(log->IsOpen());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CLogDatabase, ForeignFilesAreReadAsTheyAre) {
  auto log = OpenLog();
  ASSERT_TRUE(log->Add(LogItem(50, CStr(u"own"))));
  log.reset();
  sfs::copy_file(Database(), Archive(1));
  CClientDb(Archive(1)).Exec("UPDATE HvlAppLog SET Message = 'archived'");
  // Taken after the temporary client has closed its connection, so the comparison below shows what
  // the query alone does to the file.
  const std::string before = FileBytes(Archive(1));
  log = OpenLog();

  std::vector<SMessageItem> rows = log->Query(CStr::FromUtf8(Archive(1).string()), 0, 100, {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text, CStr(u"archived"));
  EXPECT_EQ(FileBytes(Archive(1)), before);
  EXPECT_FALSE(sfs::exists(Folder() / "Aldrane-1.DB3-journal"));

  // The own file under another name (a link) is the own log; a name differing in case is another file.
  sfs::create_symlink(Database(), Folder() / "link.DB3");
  rows = log->Query(CStr::FromUtf8((Folder() / "link.DB3").string()), 0, 100, {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text, CStr(u"own"));
  EXPECT_TRUE(boxes.empty());

  // SQLite by default creates a database that it is asked to open and does not find, so the test
  // also checks that the failed query leaves no new file behind.
  for (const char* missing : {"aldrane.db3", "Aldrane-7.DB3"}) {
    boxes.clear();
    EXPECT_TRUE(log->Query(CStr::FromUtf8((Folder() / missing).string()), 0, 100, {}).empty());
    EXPECT_FALSE(sfs::exists(Folder() / missing)) << missing;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.FindText(CStr::FromUtf8(missing)), -1);
  }
  EXPECT_TRUE(log->IsOpen());
  EXPECT_TRUE(log->Add(LogItem(51, CStr(u"still writing"))));
}

TEST_F(CLogDatabase, LastSessionUnclosedUntilTheClosingEntry) {
  auto log = OpenLog();
  EXPECT_FALSE(log->LastSessionUnclosed()) << "a new log had no session before";
  ASSERT_TRUE(log->Add(LogItem(1, CStr::CStrFromId(10360), kSeveritySession)));
  EXPECT_FALSE(log->LastSessionUnclosed());
  ASSERT_TRUE(log->Add(LogItem(2, CStr(u"later"))));
  EXPECT_TRUE(log->LastSessionUnclosed());
}

TEST_F(CLogDatabase, ASessionThatWroteNothingAndWasKilledIsUnclosed) {
  {
    auto log = OpenLog();
    EXPECT_FALSE(log->LastSessionUnclosed());
    ASSERT_TRUE(log->Add(LogItem(1, CStr::CStrFromId(10360), kSeveritySession)));
  }
  {
    auto log = OpenLog();  // the next start; it writes nothing and ends without its closing entry
    EXPECT_FALSE(log->LastSessionUnclosed());
  }
  // The second start added no row, so the closing entry is still the last one a caller wrote. The
  // third start must find the session unclosed all the same, which the newest added row alone
  // cannot tell.
  auto log = OpenLog();
  EXPECT_TRUE(log->LastSessionUnclosed());
}

TEST_F(CLogDatabase, PassingTheLimitMovesEveryRowToTheNextArchive) {
  OpenLog();
  InsertClientRows(20000);
  // Fixes the current time, so that the notice written on archiving has a known stamp.
  platform::clock::FakeClock clock(0, 1800000000);
  auto log = OpenLog();
  ASSERT_EQ(log->GetRowCount(), 20000);

  ASSERT_TRUE(
      log->Add(SMessageItem(1234, CStr(u"kim"), CStr(u"Administrator"), kMessageLogOnly, 1, CStr(u"row 20001"), 0)));
  // Row 20001 passes the limit of 20000 and goes to the archive with the others. The emptied table
  // then holds just the archiving notice, which GetRowCount leaves out: it answers 0 while the
  // table has 1 row, and 1 after the next Add while the table has 2.
  EXPECT_EQ(log->GetRowCount(), 0);
  EXPECT_TRUE(log->IsOpen());
  EXPECT_TRUE(boxes.empty());
  {
    CClientDb archive(Archive(1));
    EXPECT_EQ(archive.Count(), 20001);
    EXPECT_EQ(archive.Value("SELECT Message FROM HvlAppLog WHERE ID = (SELECT MAX(ID) FROM HvlAppLog)"), "row 20001");
    EXPECT_EQ(archive.Value("PRAGMA integrity_check"), "ok");
  }
  CClientDb current(Database());
  EXPECT_EQ(current.Count(), 1);
  // The notice takes the user and account type of the row that set off the archiving, but not its
  // severity: 2 here against the 1 that was added.
  EXPECT_EQ(current.Value("SELECT TimeStamp || '|' || UserName || '|' || AccountType || '|' || Severity FROM "
                          "HvlAppLog"),
            "1800000000|kim|Administrator|2");
  EXPECT_NE(current.Value("SELECT Message FROM HvlAppLog").find("Aldrane-1.DB3"), std::string::npos);
  // IDs go on, so the newest row still has the largest one.
  EXPECT_EQ(current.Value("SELECT ID FROM HvlAppLog"), "20002");

  ASSERT_TRUE(log->Add(LogItem(1235, CStr(u"after"))));
  EXPECT_EQ(log->GetRowCount(), 1);
  EXPECT_EQ(current.Count(), 2);
  // Only their owner reads the database and its archives.
  EXPECT_EQ(Mode(Database()), 0600u);
  EXPECT_EQ(Mode(Archive(1)), 0600u);
}

TEST_F(CLogDatabase, TheGroupTheSettingsNameMayReadTheDatabase) {
  // An unprivileged process may give its own files to its effective group, so the test needs no
  // special rights.
  const group* own = ::getgrgid(::getegid());
  ASSERT_NE(own, nullptr);
  WriteSettings(std::string("LogFileGroup=") + own->gr_name + "\n");
  // A database an older version left readable by all is restricted too.
  std::ofstream(Database()).close();
  // SQLite takes a file of zero bytes for an empty database, so opening the log can still create
  // the table in it.
  std::filesystem::permissions(Database(), std::filesystem::perms(0644));
  auto log = OpenLog();
  ASSERT_TRUE(log->Add(LogItem(1, CStr(u"row"))));
  struct stat st {};
  ASSERT_EQ(::stat(Database().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_gid, ::getegid());
  // A group the process may not give keeps the file to its owner.
  WriteSettings("LogFileGroup=no-such-group\n");
  auto other = OpenLog();
  EXPECT_EQ(Mode(Database()), 0600u);
}

// Without a settings file the log lies in the user's private state folder; the working folder stays empty.
TEST_F(CLogDatabase, WithoutSettingsNoFileAppearsInTheWorkingFolder) {
  testsupport::TempFolder work("logwork");
  testsupport::TempFolder state("logstate");
  // The working folder and the environment belong to the whole process, so both are saved here and
  // put back below. The checks in between use EXPECT, because a failing ASSERT would leave the
  // test before they are restored.
  const std::filesystem::path before = std::filesystem::current_path();
  const std::string oldState = platform::environment::Get("XDG_STATE_HOME");
  ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
  std::filesystem::current_path(work.Path());
  {
    CLogUI log{CFileSpec()};
    EXPECT_TRUE(log.Init());
    EXPECT_TRUE(log.Open());
    EXPECT_TRUE(log.Add(LogItem(1, CStr(u"no settings"))));
  }
  std::filesystem::current_path(before);
  if (oldState.empty()) {
    ::unsetenv("XDG_STATE_HOME");
  } else {
    ::setenv("XDG_STATE_HOME", oldState.c_str(), 1);
  }
  EXPECT_TRUE(std::filesystem::is_empty(work.Path()));
  const std::filesystem::path database = state.Path() / "aldrane" / "aldrane.DB3";
  ASSERT_TRUE(std::filesystem::exists(database));
  EXPECT_EQ(Mode(database), 0600u);
  EXPECT_EQ(CClientDb(database).Count(), 1);
}

TEST_F(CLogDatabase, ArchiveNumbersCountOnPastOneHundred) {
  OpenLog();
  InsertClientRows(20000);
  // It is enough that these names are taken; the files hold plain text and are no databases. With
  // 1 to 101 in use the next archive is 102, and the box names both the first archive and the new
  // one.
  for (int n = 1; n <= 101; ++n) std::ofstream(Archive(n)) << "older";
  auto log = OpenLog();
  ASSERT_TRUE(log->Add(LogItem(1, CStr(u"over"))));
  EXPECT_EQ(CClientDb(Archive(102)).Count(), 20001);
  EXPECT_EQ(FileBytes(Archive(101)), "older");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.FindText(CStr(u"Aldrane-1.DB3")), -1);
  EXPECT_NE(boxes[0].text.FindText(CStr(u"Aldrane-102.DB3")), -1);
}

TEST_F(CLogDatabase, ArchivingAfterAnotherProcessArchivedMovesNothing) {
  OpenLog();
  InsertClientRows(20000);
  auto log = OpenLog();
  // Another process archives first: the rows it left are counted under the write lock.
  CClientDb(Database()).Exec("DELETE FROM HvlAppLog WHERE ID > 10");
  // The log counted 20000 rows when it opened, so this row seems to pass the limit. The recount
  // finds the 10 rows left plus the new one, 11 in all, and nothing is archived.
  ASSERT_TRUE(log->Add(LogItem(1, CStr(u"over"))));
  EXPECT_FALSE(sfs::exists(Archive(1)));
  EXPECT_EQ(log->GetRowCount(), 11);
  EXPECT_EQ(CClientDb(Database()).Count(), 11);
}

TEST_F(CLogDatabase, AHeldWriteLockDelaysARowWithoutLosingIt) {
  auto log = OpenLog();
  CClientDb other(Database());
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
  int sleeps = 0;
  // Called from inside Add each time the log waits for the lock. Releasing the lock in the third
  // wait gives three sleeps of 100 ms, the 300 checked below.
  onSleep = [&] {
    if (++sleeps == 3) other.Exec("COMMIT");
  };
  ASSERT_TRUE(log->Add(LogItem(7, CStr(u"delayed"))));
  EXPECT_EQ(sleeps, 3);
  EXPECT_EQ(sleptMs, 300);
  EXPECT_EQ(other.Count(), 1);
  EXPECT_TRUE(boxes.empty());

  // A lock that is never released: every retry is spent, the failure is shown and answered.
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
  onSleep = nullptr;
  sleptMs = 0;
  EXPECT_FALSE(log->Add(LogItem(8, CStr(u"never"))));
  // The fixture allows 500 waits of 100 ms each, 50000 ms in all, which are added up and not
  // really slept.
  EXPECT_EQ(sleptMs, 500 * 100);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(log->GetRowCount(), 1);
  other.Exec("COMMIT");
  EXPECT_TRUE(log->Add(LogItem(9, CStr(u"again"))));
  EXPECT_EQ(other.Count(), 2);
}

TEST_F(CLogDatabase, NoRowIsLostBesideAnotherWriter) {
  if (std::string missing = testsupport::MissingPythonModules({"sqlite3"}); !missing.empty()) FAIL() << missing;
  OpenLog();
  InsertClientRows(19500);
  auto log = OpenLog();
  // The other writer waits for locks the way SQLite clients do; this process retries quickly.
  CLogUI::SetBusyWait({1, 100000, [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }});
  const std::string script =
      "import sqlite3, sys\n"
      "db = sqlite3.connect(sys.argv[1], timeout=60, isolation_level=None)\n"
      "for i in range(1000):\n"
      "    db.execute('BEGIN IMMEDIATE')\n"
      "    db.execute(\"INSERT INTO HvlAppLog (TimeStamp, UserName, AccountType, Severity, Message) "
      "VALUES (?, 'py', '', 2, 'python')\", (i,))\n"
      "    db.execute('COMMIT')\n";
  int pythonExit = -1;
  // The thread writes pythonExit and the test reads it after join, so the two do not touch it at
  // the same time.
  std::thread writer([&] {
    pythonExit = testsupport::RunProgram({testsupport::kSystemPython, "-c", script, Database().string()}).exitCode;
  });
  int written = 0;
  for (int i = 0; i < 1000; ++i) written += log->Add(LogItem(i, CStr(u"own"))) ? 1 : 0;
  writer.join();
  ASSERT_EQ(pythonExit, 0);
  EXPECT_EQ(written, 1000);
  ASSERT_TRUE(sfs::exists(Archive(1)));
  EXPECT_FALSE(sfs::exists(Archive(2)));
  CClientDb current(Database());
  CClientDb archive(Archive(1));
  // 19500 rows plus 1000 from each writer make 21500, which passes the limit of 20000 once: one
  // archive and one notice. Too few rows remain after that to fill the table a second time, so
  // there must be no second archive.
  const int64_t notices = 1;
  EXPECT_EQ(current.Count() + archive.Count(), 19500 + 1000 + 1000 + notices);
  EXPECT_EQ(std::stoll(archive.Value("SELECT COUNT(*) FROM HvlAppLog WHERE Message = 'python'")) +
                std::stoll(current.Value("SELECT COUNT(*) FROM HvlAppLog WHERE Message = 'python'")),
            1000);
}

TEST_F(CLogDatabase, OpenFailuresAreShownAndAnswered) {
  WriteSettings("");
  CLogUI log(CFileSpec(CStr::FromUtf8((Folder() / "missing" / "Aldrane.INI").string())));
  EXPECT_FALSE(log.Init());
  EXPECT_FALSE(log.IsOpen());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(boxes[0].topmost);
  EXPECT_NE(boxes[0].text.FindText(CStr(u"missing")), -1);
  EXPECT_FALSE(log.Add(LogItem(1, CStr(u"lost"))));
  EXPECT_TRUE(log.Query(CStr(u"/nowhere.DB3"), 0, 1, {}).empty());
}

TEST_F(CLogDatabase, OnlyOneLogIsCurrentAndBoxesDoNotNest) {
  {
    CLogUI log(SettingsSpec());
    EXPECT_EQ(CLogUI::GetCurrent(), &log);
    SMessageItem question(CStr(u"Go on?"), kMessageYesNo, kSeverityNormal);
    CLogUI::SetBoxPresenter([&](const CLogUI::SBox& box) {
      // The presenter runs while the outer ShowBox is still waiting for its answer, so the call in
      // here is a nested one and gets Cancel at once.
      EXPECT_EQ(box.kind, kMessageYesNo);
      // A box asked for from the modal loop of another is not shown.
      EXPECT_EQ(log.ShowBox(SMessageItem(CStr(u"nested"), kMessageYesNoCancel, kSeverityNormal), nullptr),
                SMessageReply::kCancel);
      return int32_t{SMessageReply::kYesOrOk};
    });
    EXPECT_EQ(log.ShowBox(question, nullptr), SMessageReply::kYesOrOk);
    // The presenter refers to log, so it has to be replaced before log goes out of scope. Without
    // a presenter the yes-no question is answered with No.
    CLogUI::SetBoxPresenter(nullptr);
    EXPECT_EQ(log.ShowBox(question, nullptr), SMessageReply::kNo);
  }
  EXPECT_EQ(CLogUI::GetCurrent(), nullptr);
}

TEST_F(CLogDatabase, KeepsTheNewestHundredMessagesForTheLogWindow) {
  CLogUI log(SettingsSpec());  // kept also while the database is not open
  // Each Add returns false because no database is open, yet the message is kept. Of the texts 0 to
  // 104 the five oldest fall out, which leaves 5 to 104.
  for (int i = 0; i < 105; ++i) EXPECT_FALSE(log.Add(LogItem(i, CStr::FromUtf8(std::to_string(i)))));
  ASSERT_EQ(log.GetKeptMessages().size(), 100u);
  EXPECT_EQ(log.GetKeptMessages().front().text, CStr(u"5"));
  EXPECT_EQ(log.GetKeptMessages().back().text, CStr(u"104"));
}

}  // namespace
