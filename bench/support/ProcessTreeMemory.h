#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// What a process and every process below it hold now, from /proc: each one's name and its resident
// and proportional set sizes (the latter shares each page among the processes that map it, so the
// sum is what the tree costs the machine).
// Kilobytes as the kernel counts them (1024 bytes), in megabytes of a million bytes.
double megabytes(long kibibytes);

struct ProcessTreeMemory {
    struct Process {
        pid_t pid { 0 };
        std::string name;
        long residentKilobytes { 0 };
        long proportionalKilobytes { 0 };
    };
    std::vector<Process> processes;

    static ProcessTreeMemory of(pid_t root);

    long proportionalKilobytes() const;
    // How many of the processes have a name that starts with `prefix`.
    std::size_t countNamed(const std::string& prefix) const;
    // The proportional size of the processes whose name starts with `prefix`, together.
    long proportionalKilobytesOfNamed(const std::string& prefix) const;
};
