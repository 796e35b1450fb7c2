/*
 * Checks that starts and stops of the library are counted, so that only the first start builds the
 * wide argument list and only the balancing stop clears it and closes files left open.
 */
#include "qd/file_utils.h"
#include "qd/module_init.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

TEST(ModuleInit, CountedStartAndStop)
{
    ASSERT_EQ(qd_library_init_count(), 0);
    qd_library_init();
    ASSERT_GE(qd_argc, 1);
    std::wstring program = qd_argv[0];
    EXPECT_NE(program.find(L"qd_foundation_tests"), std::wstring::npos);
    // Kept to show that the second start leaves the same array in place.
    wchar_t** argv = qd_argv;

    qd_library_init();  // runs once
    EXPECT_EQ(qd_argv, argv);
    EXPECT_EQ(qd_library_init_count(), 2);

    std::string name = "/tmp/lumora_module_" + std::to_string(getpid());
    std::ofstream(name) << "x";
    // Widening byte by byte is enough because the path is plain ASCII.
    std::wstring wide(name.begin(), name.end());
    int f = qd_file_sopen(wide.c_str(), 0, QD_SH_DENYRW);
    ASSERT_GE(f, 0);

    qd_library_fini();
    EXPECT_NE(qd_argv, nullptr);
    EXPECT_EQ(qd_file_mode(f), 0);  // still open
    qd_library_fini();              // the balancing stop
    EXPECT_EQ(qd_argv, nullptr);
    EXPECT_EQ(qd_argc, 0);
    EXPECT_EQ(qd_file_mode(f), 3);  // closed at the end
    qd_library_fini();              // more stops than starts are harmless
    EXPECT_EQ(qd_library_init_count(), 0);
    std::filesystem::remove(name);
}
