// Stand-in for an outside engine in tests. Driven by environment variables:
//   VK_FAKE_REPLY     file whose bytes are printed to standard output
//   VK_FAKE_STDERR    text printed to standard error
//   VK_FAKE_EXIT      exit code (default 0)
//   VK_FAKE_SLEEP_MS  sleep before answering (for time-out tests)
//   VK_FAKE_ARGS_OUT  file that receives the arguments, one a line
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

int main(int argc, char* argv[])
{
    if (const char* out = std::getenv("VK_FAKE_ARGS_OUT")) {
        std::ofstream f(out);
        for (int i = 1; i < argc; ++i)
            f << argv[i] << '\n';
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
