#include "cli/site_batch.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "cli/run_table_command.h"
#include "cli/site_resolution.h"
#include "cli/sites_file.h"
#include "cli/table_options.h"
#include "files/message_text.h"
#include "tables/clock_text.h"

namespace {

constexpr int kSecondsPerMinute = 60;

// A line of velnor-table's messages without the program's name and the
// line end: the reason a site failed.
std::string reason_of(std::string text)
{
    const std::string prefix = std::string(kProgram) + ": ";
    if (text.compare(0, prefix.size(), prefix) == 0) {
        text.erase(0, prefix.size());
    }
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

std::string joined(const std::string& folder, const std::string& file)
{
    return folder.empty() || folder.back() == '/' ? folder + file : folder + "/" + file;
}

// Where a site's outputs go: the temporary files, then their final names.
struct SiteFiles {
    std::string table;
    std::string table_part;
    std::string chart;  // "" for none
    std::string chart_part;
};

SiteFiles site_files(const SiteBatch& batch, const std::string& table_file)
{
    SiteFiles files;
    files.table = joined(batch.folder, table_file);
    files.table_part = joined(batch.folder, "." + table_file + ".part");
    if (!batch.chart_folder.empty()) {
        const std::string chart_file = table_file.substr(0, table_file.rfind('.')) + ".svg";
        files.chart = joined(batch.chart_folder, chart_file);
        files.chart_part = joined(batch.chart_folder, "." + chart_file + ".part");
    }
    return files;
}

class Batch {
public:
    Batch(const SiteBatch& batch, SiteLookups& lookups, const BatchReport& report, std::vector<SiteLine> sites)
        : batch_(batch), lookups_(lookups), report_(report), sites_(std::move(sites)), started_(report.seconds_now())
    {
        std::vector<std::string> names;
        for (const SiteLine& site : sites_) {
            names.push_back(site.name);
        }
        files_ = safe_file_names(names, batch.extension);
    }

    void run()
    {
        const unsigned jobs = std::max(1U, std::min<unsigned>(batch_.jobs, static_cast<unsigned>(sites_.size())));
        std::vector<std::thread> workers;
        for (unsigned j = 1; j < jobs; ++j) {
            workers.emplace_back([this] { work(); });
        }
        work();
        for (std::thread& worker : workers) {
            worker.join();
        }
        if (report_.terminal) {
            say("\r\033[K");
        }
    }

    std::size_t failed() const { return failed_; }
    std::size_t written() const { return sites_.size() - failed_; }

private:
    void work()
    {
        for (std::size_t i = next_++; i < sites_.size(); i = next_++) {
            show_progress(sites_[i].name);
            const std::string fault = run_site(i);
            const std::lock_guard<std::mutex> lock(report_mutex_);
            ++done_;
            if (!fault.empty()) {
                ++failed_;
                const std::string line = escape_control_chars(batch_.sites_file) + ":" +
                                         std::to_string(sites_[i].line_number) + ": " + escape_control_chars(fault);
                say((report_.terminal ? "\r\033[K" : "") + line + "\n");
            }
        }
    }

    // "" when the site's files are written, else why not.
    std::string run_site(std::size_t i)
    {
        const SiteLine& site = sites_[i];
        if (!site.fault.empty()) {
            return site.fault;
        }
        const SiteFiles files = site_files(batch_, files_[i]);
        std::vector<std::string> arguments = {std::string(kProgram)};
        arguments.insert(arguments.end(), batch_.shared_arguments.begin(), batch_.shared_arguments.end());
        arguments.insert(arguments.end(), site.arguments.begin(), site.arguments.end());
        arguments.insert(arguments.end(), {"-o", files.table_part});
        if (!files.chart.empty()) {
            arguments.insert(arguments.end(), {"--chart", files.chart_part});
        }
        std::vector<const char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(argument.c_str());
        }
        ParsedCommandLine parsed = parse_table_command_line(static_cast<int>(argv.size()), argv.data());
        if (!parsed.command) {
            return reason_of(parsed.error_text);
        }
        TableCommand& command = *parsed.command;
        if (command.place_query || command.zone_name) {
            const SiteResolution resolution = resolve_site(command, lookups_);
            if (resolution.exit_code != kExitSuccess) {
                return reason_of(resolution.error_text);
            }
        }
        std::string error_text;
        if (run_table_command(command, -1, error_text) != kExitSuccess) {
            std::remove(files.table_part.c_str());
            if (!files.chart.empty()) {
                std::remove(files.chart_part.c_str());
            }
            return reason_of(error_text);
        }
        return put_in_place(files);
    }

    static std::string put_in_place(const SiteFiles& files)
    {
        if (!files.chart.empty() && std::rename(files.chart_part.c_str(), files.chart.c_str()) != 0) {
            const std::string reason = std::generic_category().message(errno);
            std::remove(files.chart_part.c_str());
            std::remove(files.table_part.c_str());
            return files.chart + ": " + reason;
        }
        if (std::rename(files.table_part.c_str(), files.table.c_str()) != 0) {
            const std::string reason = std::generic_category().message(errno);
            std::remove(files.table_part.c_str());
            return files.table + ": " + reason;
        }
        return {};
    }

    void show_progress(const std::string& current)
    {
        if (!report_.terminal) {
            return;
        }
        const std::lock_guard<std::mutex> lock(report_mutex_);
        say("\r\033[K" + progress_line(done_, sites_.size(), current, report_.seconds_now() - started_));
    }

    void say(const std::string& text) const
    {
        std::size_t at = 0;
        while (at < text.size()) {
            const ssize_t n = ::write(report_.error_fd, text.data() + at, text.size() - at);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                return;
            }
            at += static_cast<std::size_t>(n);
        }
    }

    const SiteBatch& batch_;
    SiteLookups& lookups_;
    const BatchReport& report_;
    std::vector<SiteLine> sites_;
    std::vector<std::string> files_;
    double started_;
    std::atomic<std::size_t> next_{0};
    std::mutex report_mutex_;
    std::size_t done_ = 0;
    std::size_t failed_ = 0;
};

}  // namespace

std::string progress_line(std::size_t done, std::size_t total, const std::string& current, double elapsed_seconds)
{
    std::string line = std::to_string(done) + "/" + std::to_string(total) + " sites, " + escape_control_chars(current);
    if (done > 0 && done <= total) {
        const double left = elapsed_seconds / static_cast<double>(done) * static_cast<double>(total - done);
        const auto seconds = static_cast<std::int64_t>(std::ceil(left));
        line += ", about " + std::to_string(seconds / kSecondsPerMinute) + ":";
        append_two_digits(line, static_cast<int>(seconds % kSecondsPerMinute));
        line += " left";
    }
    return line;
}

int run_site_batch(const SiteBatch& batch, SiteLookups& lookups, const BatchReport& report)
{
    std::ifstream in(batch.sites_file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string fault;
    std::vector<SiteLine> sites;
    if (!in) {
        fault = "cannot be read";
    } else {
        sites = read_sites(text.str(), fault);
    }
    if (!fault.empty()) {
        const std::string line =
            std::string(kProgram) + ": --sites " + escape_control_chars(batch.sites_file) + ": " + fault + "\n";
        [[maybe_unused]] const ssize_t n = ::write(report.error_fd, line.data(), line.size());
        return kExitFileError;
    }
    Batch run(batch, lookups, report, std::move(sites));
    run.run();
    const std::string summary = std::to_string(run.written()) + " written, " + std::to_string(run.failed()) + " failed\n";
    [[maybe_unused]] const ssize_t n = ::write(report.error_fd, summary.data(), summary.size());
    return run.failed() == 0 ? kExitSuccess : kExitFileError;
}
