// Stand-in for an outside engine in tests. Driven by environment variables:
//   VK_FAKE_REPLY       file whose bytes are printed to standard output
//   VK_FAKE_STDERR      text printed to standard error
//   VK_FAKE_EXIT        exit code (default 0)
//   VK_FAKE_SLEEP_MS    sleep before answering (for time-out tests)
//   VK_FAKE_WAIT_FOR    file whose coming the program waits for before it
//                       answers (the test lets it end)
//   VK_FAKE_ARGS_OUT    file that receives the arguments, one a line
//   VK_FAKE_PRINT_BYTES print this many bytes ("x", a line feed every 100) to
//                       standard output before the reply
//   VK_FAKE_CHILD_PID_OUT  start a child that sleeps for a minute and write
//                       its process id to this file (an engine that leaves a
//                       child behind when it is killed)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include <unistd.h>

int main(int argc, char* argv[])
{
    if (const char* out = std::getenv("VK_FAKE_ARGS_OUT")) {
        std::ofstream f(out);
        for (int i = 1; i < argc; ++i)
            f << argv[i] << '\n';
    }
    if (const char* pidOut = std::getenv("VK_FAKE_CHILD_PID_OUT")) {
        const pid_t child = fork();
        if (child == 0) {
            std::this_thread::sleep_for(std::chrono::seconds(60));
            _exit(0);
        }
        std::ofstream f(pidOut);
        f << child << '\n';
    }
    if (const char* bytes = std::getenv("VK_FAKE_PRINT_BYTES")) {
        long long left = std::atoll(bytes);
        std::string line(99, 'x');
        line += '\n';
        while (left > 0) {
            const long long n = std::min<long long>(left, static_cast<long long>(line.size()));
            std::cout.write(line.data(), static_cast<std::streamsize>(n));
            if (!std::cout)
                return 1;
            left -= n;
        }
        std::cout.flush();
    }
    if (const char* gate = std::getenv("VK_FAKE_WAIT_FOR")) {
        while (access(gate, F_OK) != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (const char* ms = std::getenv("VK_FAKE_SLEEP_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms)));
    if (const char* reply = std::getenv("VK_FAKE_REPLY")) {
        std::ifstream f(reply, std::ios::binary);
        std::cout << f.rdbuf();
        std::cout.flush();
    }
    if (const char* err = std::getenv("VK_FAKE_STDERR"))
        std::cerr << err;
    const char* code = std::getenv("VK_FAKE_EXIT");
    return code ? std::atoi(code) : 0;
}
