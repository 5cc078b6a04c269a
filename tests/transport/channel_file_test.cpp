// The output channel on an output file (port index 6): choosing the file,
// confirming and creating it, writing, and the failures of the way.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <string>

#include "host/host.h"
#include "platform/ui/save_as.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/win_constants.h"
#include "resources/cut_file_name.h"
#include "support/channel_base.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"
#include "transport/output_file.h"

namespace {

using ui::script::Action;

std::string FileIni(int skip, const std::string& path, const std::string& file_name,
                    const std::string& extension = "plt") {
  return "[Setup]\nSkipFileDialog=" + std::to_string(skip) + "\n[Port Setup]\nPort=6\nPath=" + path +
         "\nFile Name=" + file_name + "\nExtension=" + extension + "\n";
}

// The job output's temporary files left in dir.
std::vector<std::string> TemporaryFiles(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      bool ours = name.rfind(".tes", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".tmp";
      if (ours) names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

int CountBoxes(const std::string& text) {
  int n = 0;
  for (const std::string& line : ui::script::BoxLog()) n += line.find(text) != std::string::npos;
  return n;
}

// Each "SkipFileDialog" value chooses the dialog, the question and the creation test.
TEST(ChannelFile, SkipFileDialogChoosesDialogQuestionAndCreationTest) {
  struct Case {
    int skip;
    bool file_name_set;
    bool directory_exists;
    const char* dialog;  // template the user meets, "" for none
    int questions;       // "File exists, overwrite?" boxes
    int create_errors;   // "Error opening disk file!" boxes
    int started;
  } cases[] = {
      {-2, true, true, ui::kSaveAsTemplate, 0, 0, 1},
      {-1, true, true, resources::kCutFileNameTemplate, 1, 0, 1},
      {0, true, true, ui::kSaveAsTemplate, 1, 0, 1},
      {1, true, true, "", 1, 0, 1},
      {1, false, true, ui::kSaveAsTemplate, 1, 0, 1},
      {2, true, true, "", 0, 0, 1},
      {3, true, true, "", 0, 0, 1},
      {-2, true, false, ui::kSaveAsTemplate, 0, 0, 1},
      {0, true, false, ui::kSaveAsTemplate, 0, 1, 1},
      {2, true, false, "", 0, 1, 1},
      // The CUT_FILE_NAME dialog stays open after the error; the user then gives up.
      {-1, true, false, resources::kCutFileNameTemplate, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("SkipFileDialog " + std::to_string(c.skip) + (c.file_name_set ? " name" : " no name") +
                 (c.directory_exists ? "" : " missing directory"));
    std::string dir_setting = c.directory_exists ? "@BASE@" : "@BASE@/missing";
    ChannelBase base(FileIni(c.skip, dir_setting, c.file_name_set ? "job" : ""));
    std::string dir = c.directory_exists ? base.dir() : base.Path("missing");
    std::string target = dir + "/job.plt";
    if (c.directory_exists) WriteWholeFile(target, "old contents");
    if (*c.dialog != '\0') ui::script::Queue(Action::Click(IDOK).In(c.dialog));

    OutputJobRecord job = JobFor(base.Path("designs/job"));
    EXPECT_EQ(StartPrinter(host::GetWindowHandle(1), 0, &job), c.started);
    EXPECT_EQ(ui::script::PendingActions(), 0u);
    EXPECT_EQ(LogLinesWith(ui::kSaveAsTemplate).empty(), c.dialog != ui::kSaveAsTemplate);
    EXPECT_EQ(LogLinesWith(resources::kCutFileNameTemplate).empty(), c.dialog != resources::kCutFileNameTemplate);
    EXPECT_EQ(CountBoxes("File exists, overwrite?"), c.questions);
    EXPECT_EQ(CountBoxes("Error opening disk file!"), c.create_errors);
    if (c.started != 1) continue;
    EXPECT_EQ(transport::AbortDialogWindow(), nullptr);  // never one for a file
    sendstr("PA0,0;");
    if (c.directory_exists) {
      EXPECT_EQ(EndPrinter(nullptr), 0);
      EXPECT_EQ(ReadWholeFile(target), "PA0,0;");
    } else {
      // Not created: the first write reports it and aborts the job.
      EXPECT_EQ(CountBoxes("Error writing to file. Disk may be full or device is not ready."), 1);
      EXPECT_NE(GetAbortFlag(), 0);
      EXPECT_EQ(EndPrinter(nullptr), 1);
    }
  }
}

TEST(ChannelFile, CancelledDialogOrRefusedOverwriteOpensNothing) {
  struct Case {
    int skip;
    std::vector<Action> actions;
    const char* answer;  // to the overwrite question, "" for none
  } cases[] = {
      {0, {Action::Click(IDCANCEL).In(ui::kSaveAsTemplate)}, ""},
      {0, {Action::Click(IDOK).In(ui::kSaveAsTemplate)}, "Cancel"},
      {1, {}, "Cancel"},
      {-1, {Action::Click(IDCANCEL).In(resources::kCutFileNameTemplate)}, ""},
      // Refusing inside CUT_FILE_NAME keeps it open; Cancel then ends it.
      {-1,
       {Action::Click(IDOK).In(resources::kCutFileNameTemplate),
        Action::Click(IDCANCEL).In(resources::kCutFileNameTemplate)},
       "Cancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("SkipFileDialog " + std::to_string(c.skip));
    ChannelBase base(FileIni(c.skip, "@BASE@", "job"));
    std::string target = base.Path("job.plt");
    WriteWholeFile(target, "keep me");
    for (const Action& a : c.actions) ui::script::Queue(a);
    if (*c.answer != '\0') ui::script::QueueAnswer(c.answer);

    OutputJobRecord job = JobFor("job");
    EXPECT_EQ(StartPrinter(host::GetWindowHandle(1), 0, &job), 0);
    EXPECT_EQ(GetFileHandle(), -1);
    EXPECT_EQ(ui::script::PendingActions(), 0u);
    EXPECT_EQ(ReadWholeFile(target), "keep me");
    EXPECT_EQ(EndPrinter(nullptr), 0);  // nothing was open, nothing failed
  }
}

TEST(ChannelFile, ChosenPathGetsTheExtension) {
  ChannelBase base(FileIni(0, "", ""));
  struct Case {
    std::string typed;
    std::string created;
  } cases[] = {
      {base.Path("out"), base.Path("out.plt")},
      {base.Path("out.txt"), base.Path("out.txt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ResetChannelForTest();
    ui::script::Queue(Action::Type(ui::kSaveAsFileNameId, c.typed).In(ui::kSaveAsTemplate));
    ui::script::Queue(Action::Click(IDOK).In(ui::kSaveAsTemplate));
    OutputJobRecord job = JobFor("design");
    ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
    sendstr("IN;");
    EXPECT_EQ(EndPrinter(nullptr), 0);
    EXPECT_EQ(ReadWholeFile(c.created), "IN;");
  }
}

TEST(ChannelFile, CutFileNameDialogBuildsThePathFromItsFields) {
  struct Case {
    std::string name;
    std::string extension;
    std::string created;
  } cases[] = {
      {"verylongname", "plt", "verylong.plt"},  // the name field takes 8 characters
      {"abc.txt", "plt", "abc.plt"},            // the extension replaces the typed one
      {"abc.txt", "", "abc.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChannelBase base(FileIni(-1, "@BASE@", "", c.extension));
    ui::script::Queue(Action::Type(resources::kCutFileNameId, c.name).In(resources::kCutFileNameTemplate));
    ui::script::Queue(Action::Click(IDOK).In(resources::kCutFileNameTemplate));
    OutputJobRecord job = JobFor("design");
    ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
    sendstr("IN;");
    EXPECT_EQ(EndPrinter(nullptr), 0);
    EXPECT_EQ(ReadWholeFile(base.Path(c.created)), "IN;");
  }
}

TEST(ChannelFile, ExtensionAndFilterRules) {
  struct Case {
    const char* path;
    const char* extension;
    const char* result;
  } cases[] = {
      {"a/out", "plt", "a/out.plt"},  {"a/out.txt", "plt", "a/out.txt"}, {"a.b/out", "plt", "a.b/out.plt"},
      {"a/x.plt", "plt", "a/x.plt"},  {"pl", "plt", "pl.plt"},          {"p.t", "plt", "p.t.plt"},
      {"a/out", "", "a/out"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(transport::AppendMissingExtension(c.path, c.extension), c.result) << c.path << " " << c.extension;
  }
  using namespace std::string_literals;
  EXPECT_EQ(transport::BuildFilterList("plt"), "plt (*.plt)\0*.plt\0All Files(*.*)\0*.*\0\0"s);
  EXPECT_EQ(transport::BuildFilterList(""), "All Files(*.*)\0*.*\0\0"s);
}

TEST(ChannelFile, SendsCountBytesAndIgnoresEmptyTexts) {
  ChannelBase base(FileIni(2, "@BASE@", "out"));
  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  EXPECT_EQ(sendstr(""), 0);
  EXPECT_EQ(sendstr("abc"), 3);  // the byte counter
  EXPECT_EQ(bsendstr("de\0f", 4), 7);
  EXPECT_EQ(bsendstr("gh", 0), 9);
  EXPECT_EQ(EndPrinter(nullptr), 0);
  EXPECT_EQ(ReadWholeFile(base.Path("out.plt")), std::string("abcde\0fgh", 9));
  EXPECT_EQ(GetFileHandle(), -1);
}

// A short write on a real file system: a forked child with a file size
// limit of 64 bytes writes lines of 10 bytes. The file's writes go out in
// blocks, so the short write shows when a block is written: when the
// buffer fills, when GetFileHandle hands out the descriptor, or at
// EndPrinter. Each way it is reported once, aborts the job, later sends
// return at once and EndPrinter returns 1; the previous file of that name
// stays as it was.
TEST(ChannelFile, ShortWriteReportsOnceAbortsAndStopsSending) {
  enum class Flush { kFullBuffer, kGetFileHandle, kEndPrinter };
  const char* kMessage = "Error writing to file. Disk may be full or device is not ready.";
  for (Flush flush : {Flush::kFullBuffer, Flush::kGetFileHandle, Flush::kEndPrinter}) {
    SCOPED_TRACE(static_cast<int>(flush));
    ChannelBase base(FileIni(2, "@BASE@", "full"));
    std::string target = base.Path("full.plt");
    WriteWholeFile(target, "the previous job");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit = {64, 64};
      setrlimit(RLIMIT_FSIZE, &limit);
      OutputJobRecord job = JobFor("design");
      int code = 0;
      if (StartPrinter(nullptr, 0, &job) != 1) _exit(10);
      // Ten lines stay in the buffer; a megabyte fills it many times over.
      int lines = flush == Flush::kFullBuffer ? 100000 : 10;
      for (int i = 0; i < lines && GetAbortFlag() == 0; ++i) sendstr("PD100,100;");
      if (flush == Flush::kGetFileHandle && GetFileHandle() < 0) code |= 16;
      if (flush != Flush::kEndPrinter) {
        if (CountBoxes(kMessage) != 1) code |= 1;
        if (GetAbortFlag() == 0) code |= 2;
        if (sendstr("PU;") != GetAbortFlag()) code |= 4;
      } else if (CountBoxes(kMessage) != 0) {
        code |= 32;
      }
      if (EndPrinter(nullptr) != 1) code |= 8;
      if (CountBoxes(kMessage) != 1) code |= 1;
      _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadWholeFile(target), "the previous job");
    EXPECT_EQ(TemporaryFiles(base.dir()), std::vector<std::string>{});
  }
}

// The job's bytes take the file's name only when the job went well: a
// clean job replaces the previous file (keeping its mode), an aborted one,
// a full disk or a process killed mid-way leave it as it was. Each job runs
// in a child process, so that it can be killed or limited.
TEST(ChannelFile, PreviousFileIsReplacedOnlyByAJobThatEndsWell) {
  enum class End { kClean, kAborted, kDiskFull, kKilled };
  struct Case {
    End end;
    bool replaced;
    bool temporary_left;  // only a killed process leaves its temporary file
  } cases[] = {
      {End::kClean, true, false},
      {End::kAborted, false, false},
      {End::kDiskFull, false, false},
      {End::kKilled, false, true},
  };
  const std::string line = "PD100,100;";
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.end));
    ChannelBase base(FileIni(2, "@BASE@", "job"));
    std::string target = base.Path("job.plt");
    WriteWholeFile(target, "the previous job");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      signal(SIGXFSZ, SIG_IGN);
      if (c.end == End::kDiskFull) {
        struct rlimit limit = {100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      OutputJobRecord job = JobFor("design");
      if (StartPrinter(nullptr, 0, &job) != 1) _exit(10);
      // A megabyte: many blocks reach the temporary file.
      for (int i = 0; i < 100000 && GetAbortFlag() == 0; ++i) sendstr(line.c_str());
      if (c.end == End::kKilled) {
        (void)!write(ready[1], "k", 1);
        pause();
      }
      if (c.end == End::kAborted) SetAbort(1);
      _exit(EndPrinter(nullptr));
    }
    close(ready[1]);
    if (c.end == End::kKilled) {
      char byte = 0;
      ASSERT_EQ(read(ready[0], &byte, 1), 1);
      kill(child, SIGKILL);
    }
    close(ready[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (c.end == End::kKilled) {
      EXPECT_TRUE(WIFSIGNALED(status));
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), c.replaced ? 0 : 1);
    }
    std::string contents = ReadWholeFile(target);
    if (c.replaced) {
      EXPECT_EQ(contents.size(), 100000 * line.size());
      EXPECT_EQ(contents.substr(0, line.size()), line);
    } else {
      EXPECT_EQ(contents, "the previous job");
    }
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(TemporaryFiles(base.dir()).size(), c.temporary_left ? 1u : 0u);
  }
}

// The temporary name is short and of its own, so the longest name a
// directory takes works, and a link named as the output file leads to the
// file that gets replaced (as writing through it would), the link staying.
TEST(ChannelFile, LongestNamesAndLinksReachTheRightFile) {
  OutputJobRecord job = JobFor("design");
  {
    ChannelBase base(FileIni(2, "@BASE@", std::string(251, 'n'), "plt"));  // 255 characters with ".plt"
    ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
    sendstr("IN;");
    EXPECT_EQ(EndPrinter(nullptr), 0);
    EXPECT_EQ(ReadWholeFile(base.Path(std::string(251, 'n') + ".plt")), "IN;");
  }
  ChannelBase base(FileIni(2, "@BASE@", "link", "plt"));
  std::string target = base.Path("real.plt");
  WriteWholeFile(target, "the previous job");
  ASSERT_EQ(symlink(target.c_str(), base.Path("link.plt").c_str()), 0);
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  sendstr("PA0,0;");
  EXPECT_EQ(EndPrinter(nullptr), 0);
  EXPECT_EQ(ReadWholeFile(target), "PA0,0;");
  struct stat st;
  ASSERT_EQ(lstat(base.Path("link.plt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(TemporaryFiles(base.dir()), std::vector<std::string>{});
}

// What a killed job left is cleared by the next job in that directory:
// only files of the temporary names, over a minute old, that nobody holds.
TEST(ChannelFile, NextJobRemovesTheTemporaryFilesOfKilledJobs) {
  ChannelBase base(FileIni(2, "@BASE@", "job"));
  struct Case {
    const char* name;
    bool old;
    bool held;
    bool removed;
  } cases[] = {
      {".tesabcd1234.tmp", true, false, true},
      {".tesabcd5678.tmp", false, false, false},  // a job that has just begun
      {".tesabcd9999.tmp", true, true, false},    // a job that runs long
      {".tesABCD1234.tmp", true, false, false},   // not a name this library gives
      {".tesabc1234.tmp", true, false, false},
  };
  std::vector<int> holders;
  for (const Case& c : cases) {
    std::string path = base.Path(c.name);
    WriteWholeFile(path, "left behind");
    if (c.old) {
      struct timeval times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
      ASSERT_EQ(utimes(path.c_str(), times), 0);
    }
    if (c.held) {
      int fd = open(path.c_str(), O_RDWR);
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
      holders.push_back(fd);
    }
  }
  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  sendstr("IN;");
  EXPECT_EQ(EndPrinter(nullptr), 0);
  for (const Case& c : cases) EXPECT_EQ(FileExists(base.Path(c.name)), !c.removed) << c.name;
  for (int fd : holders) close(fd);
  EXPECT_EQ(ReadWholeFile(base.Path("job.plt")), "IN;");
}

// A caller that writes to the handed-out descriptor itself writes into the
// job's file: its bytes sit between the strings sent before and after, and
// like them take the file's name only when the job ends.
TEST(ChannelFile, BytesWrittenToTheFileHandleJoinTheJob) {
  ChannelBase base(FileIni(2, "@BASE@", "job"));
  std::string target = base.Path("job.plt");
  WriteWholeFile(target, "the previous job");
  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  sendstr("IN;");
  int fd = GetFileHandle();
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "SP1;", 4), 4);
  sendstr("PA0,0;");
  EXPECT_EQ(ReadWholeFile(target), "the previous job");
  EXPECT_EQ(EndPrinter(nullptr), 0);
  EXPECT_EQ(ReadWholeFile(target), "IN;SP1;PA0,0;");
}

// A FIFO named as the output file is written directly, as a device is:
// there is no previous file to keep, and the reader gets the bytes as sent.
TEST(ChannelFile, FifoIsWrittenDirectly) {
  ChannelBase base(FileIni(2, "@BASE@", "pipe", ""));
  std::string fifo = base.Path("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  sendstr("IN;PA0,0;");
  char got[32] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 9);
  EXPECT_EQ(EndPrinter(nullptr), 0);
  close(reader);
  EXPECT_EQ(std::string(got), "IN;PA0,0;");
  EXPECT_EQ(TemporaryFiles(base.dir()), std::vector<std::string>{});
}

}  // namespace
