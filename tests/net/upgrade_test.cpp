// The online upgrade's core: gzip packages, digests, the site address rule, and the whole check
// and placing against a loopback site.
#include "net/upgrade.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <set>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "net/download.h"
#include "net/gzip_unpack.h"
#include "net/sha256.h"
#include "store/text_codec.h"
#include "test_support/refusal_print.h"
#include "test_support/scratch_folder.h"
#include "test_support/upgrade_site.h"

namespace hd {
namespace {

namespace fs = std::filesystem;
using testing_support::Gzip;
using testing_support::kNewProgram;
using testing_support::kUpdaterProgram;
using Kind = UpgradeOutcome::Kind;

// Unpacking succeeds only for exactly one complete gzip stream. Each refusal must carry its own
// message and hand out no bytes, so a caller cannot mistake the readable start of a bad package
// for its contents.
TEST(GzipUnpack, WholeStreamsOnly) {
    const std::string text = "[更新]\r\nhd15x5=1.0.0.1\r\n";
    const std::string packed = Gzip(text);
    EXPECT_EQ(GunzipToMemory(packed).bytes, text);

    struct Case {
        const char* what;
        std::string packed;
        const char* says;
    };
    // A gzip stream ends in an 8-byte trailer holding a CRC and the length. Cutting 6 bytes
    // therefore leaves the compressed data whole and only the trailer short, which still has to
    // count as incomplete. The damaged case keeps 12 bytes so that the fixed 10-byte header
    // survives and the failure comes from the data behind it.
    const Case cases[] = {
        {"not gzip", "[更新]\r\nhd15x5=1.0.0.1\r\n", "不是 gzip 格式"},
        {"empty", "", "不是 gzip 格式"},
        {"cut short", packed.substr(0, packed.size() - 6), "数据不完整"},
        {"damaged", packed.substr(0, 12) + std::string(packed.size() - 12, 'x'), "数据已损坏"},
        {"followed by more", packed + "tail", "多余的数据"},
        {"two streams", packed + packed, "多余的数据"},
    };
    for (const Case& c : cases) {
        const Unpacked unpacked = GunzipToMemory(c.packed);
        EXPECT_FALSE(unpacked.ok()) << c.what;
        EXPECT_NE(unpacked.error.find(c.says), std::string::npos)
            << c.what << ": " << unpacked.error;
        // Text that unpacked correctly before the fault was met must be dropped too, as in the two
        // cases with extra data after a good stream.
        EXPECT_TRUE(unpacked.bytes.empty()) << c.what;
    }
}

// `size` zero bytes as one gzip stream, made piece by piece.
std::string GzipZeros(std::size_t size) {
    // The braces zero the structure. zlib reads its allocator pointers during initialisation,
    // where null selects the default ones, and the loop below relies on avail_in starting at 0.
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // zlib wrapper. Level 1 is the fastest, which matters for hundreds of megabytes.
    EXPECT_EQ(deflateInit2(&stream, 1, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // This one megabyte of zeros is fed again and again, so memory use does not grow with `size`.
    std::string zeros(1u << 20, '\0');
    std::string packed;
    std::string out(1u << 16, '\0');
    // `left` drops as soon as a piece is handed over, not when zlib has consumed it. Without the
    // avail_in test the loop could end with part of the last piece still unread.
    for (std::size_t left = size; left > 0 || stream.avail_in > 0;) {
        // Refilling waits until the last piece is used up. Resetting next_in earlier would skip
        // the unread rest and make the stream shorter than `size`.
        if (stream.avail_in == 0) {
            const std::size_t step = std::min(left, zeros.size());
            stream.next_in = reinterpret_cast<Bytef*>(zeros.data());
            stream.avail_in = static_cast<uInt>(step);
            left -= step;
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, Z_NO_FLUSH);
        // What deflate wrote is the buffer size less the room still free. It may be nothing, since
        // zlib holds data back until it has enough.
        packed.append(out.data(), out.size() - stream.avail_out);
    }
    int status = Z_OK;
    // The held-back data and the trailer can exceed one 64 KB buffer, so Z_FINISH is repeated with
    // a fresh buffer until zlib reports the end of the stream.
    while (status != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        status = deflate(&stream, Z_FINISH);
        packed.append(out.data(), out.size() - stream.avail_out);
    }
    deflateEnd(&stream);
    return packed;
}

TEST(GzipUnpack, StopsAtTheLimit) {
    // A bomb: 201 MB of zeros pack into a few hundred kilobytes.
    const std::string bomb = GzipZeros(201u << 20);
    ASSERT_LT(bomb.size(), 1u << 20);
    std::uint64_t handed = 0;
    // The receiver accepts every piece by returning true, so the stop has to come from Gunzip's
    // own limit.
    const std::string problem = Gunzip(bomb, [&handed](std::string_view bytes) {
        handed += bytes.size();
        return true;
    });
    EXPECT_EQ(problem, "解开后超过 200 MB");
    // Pieces are handed over before the limit is met, so a receiver may already hold some of them
    // when the problem is reported. Their total still may not pass the limit.
    EXPECT_LE(handed, kUnpackLimit);
    // Exactly at the limit is fine.
    EXPECT_TRUE(GunzipToMemory(Gzip(std::string(1000, 'a')), 1000).ok());
    // One byte over the limit given as the second argument is enough to fail, which pins the
    // comparison together with the line above.
    EXPECT_FALSE(GunzipToMemory(Gzip(std::string(1001, 'a')), 1000).ok());
}

// The first two digests are published SHA-256 values, so the code is not merely compared with
// itself. The last check shows that the split into pieces, here "a" and "bc", does not change the
// digest.
TEST(Sha256, KnownDigestsInPiecesOrWhole) {
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    Sha256 pieces;
    pieces.Add("a");
    pieces.Add("bc");
    EXPECT_EQ(pieces.HexDigest(), Sha256Hex("abc"));
}

TEST(SiteAddress, HttpsOrLoopbackOnly) {
    // Plain http is accepted for loopback hosts alone. Names such as 127.0.0.1.example.com merely
    // begin like one, so the whole host must be compared and not a prefix. User info, blanks and a
    // query are refused even with https, because package paths are appended to this address.
    const std::pair<const char*, bool> cases[] = {
        {"https://soft.example.com", true},
        {"HTTPS://soft.example.com:8443/", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost:1234", true},
        {"http://[::1]:1234", true},
        {"http://soft.example.com", false},
        {"http://127.0.0.1.example.com", false},
        {"http://localhost.example.com", false},
        {"ftp://soft.example.com", false},
        {"soft.example.com", false},
        {"https://", false},
        {"https://user:pw@soft.example.com", false},
        {"https://soft.example.com/a b", false},
        {"https://soft.example.com/?x=1", false},
    };
    for (const auto& [site, usable] : cases) {
        // A refusal that converts to false means the address is usable, hence the negation.
        EXPECT_EQ(!SiteAddressRefusal(site), usable)
            << site << ": " << testing::PrintToString(SiteAddressRefusal(site));
    }
    // All slashes at the end of the site are dropped before the path, which brings its own, so two
    // of them still give a single one.
    EXPECT_EQ(SiteUrl("https://h.test//", kVersionListPath), "https://h.test/soft/gx.rar");
    EXPECT_EQ(ProgramPackagePath("hd15x5"), "/soft/hd15x5.rar");
}

// A program folder and the site it upgrades from.
class UpgradeTest : public testing::Test {
  protected:
    // Runs one complete check and placing in place_ against site_, through the real downloader.
    // Tests publish on site_ first, then call this and look at the outcome and the folder.
    UpgradeOutcome Upgrade(std::string_view ownVersion = "1.0.0.0") {
        // RunUpgrade reaches the network only through the function it is given. This one keeps a
        // cancelled download apart from a failed one, since the two lead to different outcomes.
        const Fetch fetch = [](const std::string& url) {
            const Download download = 下载网络文件(url);
            return Fetched{download.ok(), download.outcome == DownloadOutcome::Cancelled,
                           download.body, download.message};
        };
        return RunUpgrade(place_, site_.Address(), ownVersion, fetch);
    }
    // Nothing of the upgrade is left in the folder but what `names` lists.
    void ExpectFolderHolds(std::set<std::string> names) const {
        // The names are compared as whole sets, so an unexpected leftover fails as surely as a
        // missing file, and the unspecified order of directory iteration does not matter. Contents
        // are not looked at.
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder_.path())) {
            found.insert(entry.path().filename().string());
        }
        EXPECT_EQ(found, names);
    }

    testing_support::ScratchFolder folder_{"hd_upgrade"};
    // Built from folder_'s path. Members are initialised in the order they are declared, so this
    // one must stay below folder_.
    UpgradePlace place_{folder_.path(), "hd15x5"};
    testing_support::UpgradeSite site_;
};

// A list that unpacks well but names only another program gives NoData, not UpToDate and not
// Refused.
TEST_F(UpgradeTest, NoKeyForThisProgramIsNoData) {
    site_.PublishList(testing_support::VersionListText("other", "2.0.0.0", "", ""));
    const UpgradeOutcome outcome = Upgrade();
    EXPECT_EQ(outcome.kind, Kind::NoData);
    EXPECT_NE(outcome.reason.find("没有 hd15x5 的版本"), std::string::npos) << outcome.reason;
    ExpectFolderHolds({});  // temp.ini is gone again
}

TEST_F(UpgradeTest, NoListOrABrokenOneIsNoData) {
    // Nothing has been published yet, so the request for the list itself fails.
    EXPECT_EQ(Upgrade().kind, Kind::NoData);  // 404
    // The list is served as plain text at the right path, so the download succeeds and the
    // unpacking is what fails.
    site_.server.Serve("/soft/gx.rar", testing_support::CannedResponse::Page("[更新]"));
    const UpgradeOutcome outcome = Upgrade();
    EXPECT_EQ(outcome.kind, Kind::NoData);
    EXPECT_NE(outcome.reason.find("不是 gzip 格式"), std::string::npos) << outcome.reason;
    ExpectFolderHolds({});
}

TEST_F(UpgradeTest, SameVersionFetchesNothingMore) {
    site_.PublishVersion("1.0.0.0");
    site_.PublishPackages();
    const UpgradeOutcome outcome = Upgrade("1.0.0.0");
    EXPECT_EQ(outcome.kind, Kind::UpToDate);
    EXPECT_EQ(outcome.latest, "1.0.0.0");
    // The single request is the one for the list. Packages are published as well, so a needless
    // fetch would succeed and show up in this count.
    EXPECT_EQ(site_.server.Requests().size(), 1u);
    ExpectFolderHolds({});
}

TEST_F(UpgradeTest, AnOlderVersionThatDiffersIsPlacedWithTheUpdater) {
    site_.PublishVersion("0.9.0.0");
    site_.PublishPackages();
    const UpgradeOutcome outcome = Upgrade("1.0.0.0");
    ASSERT_EQ(outcome.kind, Kind::Placed) << outcome.reason;
    EXPECT_EQ(outcome.latest, "0.9.0.0");
    EXPECT_TRUE(outcome.updaterFetched);
    EXPECT_EQ(ReadFileBytes(place_.NewProgram()), kNewProgram);
    EXPECT_EQ(ReadFileBytes(place_.Updater()), kUpdaterProgram);
    // The new program is placed beside the present one under a name ending in "bak", not over it.
    // Exchanging the two is left to the updater.
    const std::string program = "hd15x5bak" + std::string(kProgramSuffix);
    const std::string updater = "Update" + std::string(kProgramSuffix);
    EXPECT_EQ(place_.NewProgram().filename(), program);
    EXPECT_EQ(place_.Updater().filename(), updater);
    // Runnable (on Windows the ".exe" says so).
    const fs::perms permissions = fs::status(place_.Updater()).permissions();
    EXPECT_NE(permissions & fs::perms::owner_exec, fs::perms::none);
    ExpectFolderHolds({program, updater});
}

// An updater already in the folder is kept only if it is a regular file whose bytes match the
// digest in the list. Anything else is fetched anew and replaced.
TEST_F(UpgradeTest, AnUpdaterThereIsKeptOnlyWhenTheListVouchesForIt) {
    struct Case {
        const char* what;
        // The ASSERT macros return from the function they stand in, so they need one returning
        // void, and a failure leaves just this function, not the whole test.
        void (*put)(const fs::path& updater);
        bool replaced;
    };
    const Case cases[] = {
        {"the list's own",
         [](const fs::path& updater) { ASSERT_TRUE(WriteFileAtomic(updater, kUpdaterProgram)); },
         false},
        {"tampered",
         [](const fs::path& updater) {
             ASSERT_TRUE(WriteFileAtomic(updater, "#!/bin/sh\necho tampered\n"));
         },
         true},
        {"empty", [](const fs::path& updater) { ASSERT_TRUE(WriteFileAtomic(updater, "")); }, true},
#ifndef _WIN32
        // A link could be turned elsewhere once checked; a pipe would keep the check waiting.
        {"a link to the list's own",
         [](const fs::path& updater) {
             // The copy lies outside the program folder, so emptying the folder does not remove it
             // and the end of the test has to. Its bytes are the right ones, so only the fact that
             // the updater is a link can cause the replacement.
             const fs::path copy = updater.parent_path().parent_path() / "hd_upgrade_copy";
             ASSERT_TRUE(WriteFileAtomic(copy, kUpdaterProgram));
             fs::create_symlink(copy, updater);
         },
         true},
        {"a pipe", [](const fs::path& updater) { ASSERT_EQ(mkfifo(updater.c_str(), 0600), 0); },
         true},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, or the updater placed by the case before would
        // still be there. remove_all deletes a link itself and not its target.
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        c.put(place_.Updater());
        // A fresh site per case makes the request counts below start from zero.
        testing_support::UpgradeSite site;
        site.PublishVersion("1.0.0.1");
        site.PublishPackages();
        const UpgradeOutcome outcome =
            RunUpgrade(place_, site.Address(), "1.0.0.0", [](const std::string& url) {
                const Download download = 下载网络文件(url);
                return Fetched{download.ok(), false, download.body, download.message};
            });
        ASSERT_EQ(outcome.kind, Kind::Placed) << outcome.reason;
        EXPECT_EQ(outcome.updaterFetched, c.replaced);
        EXPECT_EQ(outcome.updaterReplaced, c.replaced);
        EXPECT_EQ(site.Asked("/soft/Update.rar"), c.replaced ? 1 : 0);
        // symlink_status does not follow links. With plain status, a link left in place would pass
        // as the regular file it points to.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(place_.Updater())));
        EXPECT_EQ(ReadFileBytes(place_.Updater()), kUpdaterProgram);
        // The outcome must carry the updater's digest whether the file was kept or fetched, so
        // that it can be verified again later.
        EXPECT_TRUE(HoldsVerified(place_.Updater(), outcome.updaterDigest));
    }
    fs::remove(folder_.path().parent_path() / "hd_upgrade_copy");
}

// An unverifiable updater is treated in two ways. Without a digest in the list nothing can be said
// about it, so the upgrade stops and leaves it alone. With a digest that it fails, it is removed,
// even when the site's replacement fails as well.
TEST_F(UpgradeTest, AnUpdaterThereThatCannotBeVouchedForStopsTheUpgrade) {
    using testing_support::VersionListText;
    const std::string tampered = "#!/bin/sh\necho tampered\n";
    // Ends in a blank because both expected messages go on directly after the name, and the whole
    // reason is compared, not a part of it.
    const std::string updater = "升级程序 Update" + std::string(kProgramSuffix) + " ";
    struct Case {
        const char* what;
        std::string list;
        std::string updaterPackage;
        std::string says;
        bool updaterKept;
    };
    const Case cases[] = {
        {"no updater digest in the list",
         VersionListText("hd15x5", "1.0.0.1", Sha256Hex(kNewProgram), ""), kUpdaterProgram,
         updater + "无法核对：版本清单中没有它的校验值（Update.sha256）", true},
        {"the site's updater tampered too",
         VersionListText("hd15x5", "1.0.0.1", Sha256Hex(kNewProgram), Sha256Hex(kUpdaterProgram)),
         tampered, updater + "与版本清单中的校验值不符，未能换成网站上的：与版本清单中的校验值不符",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written again for each case, so both start with the same wrong updater whatever the case
        // before left.
        ASSERT_TRUE(WriteFileAtomic(place_.Updater(), tampered));
        site_.PublishList(c.list);
        site_.PublishPackages(kNewProgram, c.updaterPackage);
        const UpgradeOutcome outcome = Upgrade();
        EXPECT_EQ(outcome.kind, Kind::Refused);
        EXPECT_EQ(outcome.reason, c.says);
        // The program's own package is good in both cases, yet it may not stay behind without a
        // verified updater.
        EXPECT_FALSE(fs::exists(place_.NewProgram()));
        EXPECT_EQ(fs::exists(place_.Updater()), c.updaterKept);
    }
}

TEST_F(UpgradeTest, BadPackagesAreRefusedAndLeaveNothing) {
    struct Case {
        const char* what;
        std::string list;
        bool servePrograms;
        std::string program;
        std::string updater;
        std::string says;
        // How often the program's package may be requested. It is 0 where the list has no digest
        // for it, because that is refused before anything is downloaded.
        long programAsked;
    };
    const std::string good = Sha256Hex(kNewProgram);
    const std::string goodUpdater = Sha256Hex(kUpdaterProgram);
    using testing_support::VersionListText;
    const std::string tampered = "#!/bin/sh\nrm -rf ~\n";
    const std::string updater = "升级程序 Update" + std::string(kProgramSuffix);
    // In the two updater cases the program has already been fetched and verified when the refusal
    // comes, as the count of 1 shows. These cases prove that a good new program is taken away
    // again if its updater fails.
    const Case cases[] = {
        {"tampered program", VersionListText("hd15x5", "1.0.0.1", good, goodUpdater), true,
         tampered, kUpdaterProgram, "与版本清单中的校验值不符", 1},
        {"no program digest", VersionListText("hd15x5", "1.0.0.1", "", goodUpdater), true,
         kNewProgram, kUpdaterProgram, "没有它的校验值（hd15x5.sha256）", 0},
        {"program package missing", VersionListText("hd15x5", "1.0.0.1", good, goodUpdater), false,
         "", "", "下载失败", 1},
        {"tampered updater", VersionListText("hd15x5", "1.0.0.1", good, goodUpdater), true,
         kNewProgram, tampered, updater + " 与版本清单中的校验值不符", 1},
        {"no updater digest", VersionListText("hd15x5", "1.0.0.1", good, ""), true, kNewProgram,
         kUpdaterProgram, updater + " 版本清单中没有它的校验值（Update.sha256）", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::UpgradeSite site;
        site.PublishList(c.list);
        if (c.servePrograms) site.PublishPackages(c.program, c.updater);
        // A new program left from an earlier try is not what this list vouches for: it goes.
        ASSERT_TRUE(WriteFileAtomic(place_.NewProgram(), "left from before"));
        const UpgradeOutcome outcome =
            RunUpgrade(place_, site.Address(), "1.0.0.0", [](const std::string& url) {
                const Download download = 下载网络文件(url);
                return Fetched{download.ok(), false, download.body, download.message};
            });
        EXPECT_EQ(outcome.kind, Kind::Refused);
        EXPECT_NE(outcome.reason.find(c.says), std::string::npos) << outcome.reason;
        EXPECT_EQ(site.Asked("/soft/hd15x5.rar"), c.programAsked);
        // Empty means that the list, the packages and the earlier new program planted above are
        // all gone.
        ExpectFolderHolds({});
    }
}

// Sha256Hex gives small letters, so the comparison with the list has to ignore case.
TEST_F(UpgradeTest, DigestsMayBeGivenInCapitals) {
    std::string upper = Sha256Hex(kNewProgram);
    // The cast to unsigned char is required because toupper is undefined for negative values other
    // than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    site_.PublishList(
        testing_support::VersionListText("hd15x5", "1.0.0.1", upper, Sha256Hex(kUpdaterProgram)));
    site_.PublishPackages();
    EXPECT_EQ(Upgrade().kind, Kind::Placed);
}

TEST_F(UpgradeTest, ACancelledDownloadLeavesNothing) {
    site_.PublishVersion("1.0.0.1");
    site_.PublishPackages();
    int calls = 0;
    const UpgradeOutcome outcome =
        RunUpgrade(place_, site_.Address(), "1.0.0.0", [&calls](const std::string& url) {
            const Download download = 下载网络文件(url);
            // The fetches come in a fixed order: list, program, updater. Cancelling the third
            // means the new program is already there and must be removed again.
            if (++calls == 3) return Fetched{false, true, "", ""};  // the updater
            return Fetched{download.ok(), false, download.body, download.message};
        });
    EXPECT_EQ(outcome.kind, Kind::Cancelled);
    ExpectFolderHolds({});
}

TEST(UpdaterArguments, WaitForTheProgramThenPassItsArguments) {
    const UpgradePlace place{"/opt/hd", "hd15x5"};
    // Joined through fs::path so that the expected text has the platform's own separator.
    const std::string program =
        (fs::path("/opt/hd") / "hd15x5").string() + std::string(kProgramSuffix);
    // The "--" appears only when there are arguments to pass on. It divides the updater's own
    // arguments from those meant for the program.
    EXPECT_EQ(UpdaterArguments(place, 42, {}), (std::vector<std::string>{"--wait", "42", program}));
    EXPECT_EQ(UpdaterArguments(place, 42, {"--appdir", "/d"}),
              (std::vector<std::string>{"--wait", "42", program, "--", "--appdir", "/d"}));
}

}  // namespace
}  // namespace hd
