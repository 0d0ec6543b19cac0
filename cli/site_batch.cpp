#include "cli/site_batch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include "cli/batch_temporary.h"
#include "cli/exit_codes.h"
#include "cli/failure_line.h"
#include "cli/interrupt_cleanup.h"
#include "cli/place_lines.h"
#include "cli/site_manifest.h"
#include "cli/site_request.h"
#include "cli/sites_file.h"
#include "dates/time_units.h"
#include "dates/two_digits.h"
#include "files/bounded_read.h"
#include "files/file_descriptor.h"
#include "files/message_text.h"
#include "files/same_file.h"
#include "files/utf8_text.h"
#include "run/run_table.h"
#include "run/site_resolution.h"
#include "settings/stale_temporaries.h"
#include "tables/clock_text.h"

namespace velnor {

namespace {

// The temporary files a job holds at once: its site's table and chart.
constexpr std::size_t kFilesPerJob = 2;
// A site's run needs well under 128 KiB of stack (under the sanitizers,
// under 512 KiB): 1 MiB leaves room.
constexpr std::size_t kWorkerStackBytes = std::size_t{1} << 20;
constexpr int kMallocArenas = 4;

std::string joined(const std::string& folder, const std::string& file)
{
    return folder.empty() || folder.back() == '/' ? folder + file : folder + "/" + file;
}

RunFailure system_failure(RunFailureKind kind, const std::string& path, int error_number)
{
    return file_failure(kind, path, std::error_code(error_number, std::generic_category()));
}

// A file of a site that failed, worded as the single-site command words it.
std::string file_fault(RunFailureKind kind, const std::string& path, int error_number)
{
    return failure_reason(system_failure(kind, path, error_number));
}

std::string system_reason(int error_number)
{
    return std::generic_category().message(error_number);
}

std::uint64_t random_token()
{
    std::random_device device;
    constexpr int kHalfBits = 32;
    return (static_cast<std::uint64_t>(device()) << kHalfBits) | device();
}

// A folder the batch writes into, open, so that each temporary file and
// its rename meet the same folder whatever becomes of its path.
struct OutputFolder {
    std::string path;
    FileDescriptor fd;
};

OutputFolder open_folder(const std::string& path)
{
    return {path, open_descriptor(path.empty() ? "." : path, O_RDONLY | O_DIRECTORY)};
}

// One output of a site while it is written: its temporary file, removed
// unless put in place, and named for removal on an interrupt meanwhile.
class SiteTemporary {
public:
    SiteTemporary(InterruptCleanup& cleanup, std::size_t slot, const OutputFolder& folder, const std::string& file)
        : cleanup_(cleanup), slot_(slot), folder_(folder), file_(file)
    {
        const InterruptCleanup::CreationTurn turn;
        if (turn.stopped()) {
            temporary_.error = EINTR;
            return;
        }
        temporary_ =
            create_batch_temporary(folder.fd.get(), file, ::getpid(), random_token,
                                   [&](const std::string& name) { cleanup_.hold(slot_, folder_.fd.get(), name); });
    }
    SiteTemporary(const SiteTemporary&) = delete;
    SiteTemporary& operator=(const SiteTemporary&) = delete;
    ~SiteTemporary() { discard(); }

    int error() const { return temporary_.error; }
    int fd() const { return temporary_.file.get(); }
    std::string path() const { return joined(folder_.path, file_); }

    // Closes the file and renames it to its output's name: 0, or the errno
    // of the close or the rename (the file is then removed).
    int put_in_place()
    {
        int error_number = temporary_.file.close();
        if (error_number == 0 &&
            ::renameat(folder_.fd.get(), temporary_.name.c_str(), folder_.fd.get(), file_.c_str()) != 0) {
            error_number = errno;
        }
        if (error_number != 0) {
            discard();
            return error_number;
        }
        temporary_.name.clear();
        cleanup_.release(slot_);
        return 0;
    }

private:
    void discard()
    {
        if (!temporary_.name.empty()) {
            ::unlinkat(folder_.fd.get(), temporary_.name.c_str(), 0);
            temporary_.name.clear();
        }
        cleanup_.release(slot_);
    }

    InterruptCleanup& cleanup_;
    std::size_t slot_;
    const OutputFolder& folder_;
    std::string file_;
    BatchTemporary temporary_;
};

std::string chart_file_of(const std::string& table_file)
{
    return table_file.substr(0, table_file.rfind('.')) + ".svg";
}

// The zone column of the manifest: the zone's name, or its hours.
std::string zone_of(const TableRequest& command)
{
    return command.zone_clock ? command.zone_clock->name : zone_hours_text(command.params.time_zone);
}

class Batch {
public:
    Batch(const SiteBatch& batch, SiteLookups& lookups, const BatchReport& report, std::vector<SiteLine> sites,
          std::vector<std::string> files)
        : batch_(batch), lookups_(lookups), report_(report), sites_(std::move(sites)), files_(std::move(files)),
          rows_(sites_.size()),
          jobs_(std::max(1U, std::min<unsigned>(batch.jobs, static_cast<unsigned>(sites_.size())))),
          cleanup_(jobs_ * kFilesPerJob + 1), tables_(open_folder(batch.folder)), started_(report.seconds_now())
    {
        if (!batch.chart_folder.empty()) {
            charts_ = open_folder(batch.chart_folder);
        }
    }

    // Runs every site, then writes the manifest; nullopt when it is written,
    // else why not.
    std::optional<RunFailure> run()
    {
        // Under a process or memory limit (a container's, ulimit) fewer
        // threads may be had than asked for: the batch runs on those. Each
        // has a stack of kWorkerStackBytes, not the default 8 MiB, so that
        // a thousand jobs fit in the memory of a small container.
        // glibc gives threads arenas of their own, each reserving 64 MiB of
        // address space, up to eight a core: a batch of hundreds of jobs
        // would reserve gigabytes and meet a memory limit with the heap.
        // The sites' allocations are few and small; a few arenas serve.
        ::mallopt(M_ARENA_MAX, kMallocArenas);
        std::vector<WorkerStart> starts(jobs_);
        std::vector<pthread_t> workers;
        workers.reserve(jobs_);
        pthread_attr_t attributes;
        const bool sized = ::pthread_attr_init(&attributes) == 0;
        if (sized) {
            ::pthread_attr_setstacksize(&attributes, kWorkerStackBytes);
        }
        for (unsigned j = 1; j < jobs_; ++j) {
            starts[j] = WorkerStart{this, j};
            pthread_t worker{};
            if (::pthread_create(&worker, sized ? &attributes : nullptr, run_worker, &starts[j]) != 0) {
                break;
            }
            workers.push_back(worker);
        }
        if (sized) {
            ::pthread_attr_destroy(&attributes);
        }
        work(0);
        for (const pthread_t worker : workers) {
            ::pthread_join(worker, nullptr);
        }
        if (report_.terminal) {
            say("\r\033[K");
        }
        return write_manifest();
    }

    std::size_t failed() const { return failed_; }
    std::size_t written() const { return sites_.size() - failed_; }

private:
    struct WorkerStart {
        Batch* batch = nullptr;
        unsigned job = 0;
    };

    static void* run_worker(void* start)
    {
        const auto* s = static_cast<const WorkerStart*>(start);
        s->batch->work(s->job);
        return nullptr;
    }

    void work(unsigned job)
    {
        for (std::size_t i = next_++; i < sites_.size(); i = next_++) {
            show_progress(sites_[i].name);
            std::string fault;
            try {
                fault = run_site(i, job);
            } catch (const std::bad_alloc&) {
                // Memory ran out for this site (a limit the threads came
                // close to): it fails, the batch goes on.
                fault = "not enough memory for this site";
            }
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
    std::string run_site(std::size_t i, unsigned job)
    {
        const SiteLine& site = sites_[i];
        if (!site.fault.empty()) {
            return site.fault;
        }
        // The request names the outputs' own files, so that its checks and
        // its messages concern them; it writes into the temporary files.
        const std::string chart_file = charts_.fd.valid() ? chart_file_of(files_[i]) : "";
        TableRequest command;
        if (auto refused = site_request(batch_, site.site, joined(tables_.path, files_[i]),
                                        chart_file.empty() ? "" : joined(charts_.path, chart_file), command)) {
            return *refused;
        }
        SiteResolution resolution;
        if (command.place_query || command.zone_name) {
            resolution = resolve_site(command, lookups_);
            if (resolution.failure) {
                return failure_reason(*resolution.failure);
            }
        }
        const std::string fault = write_site(command, job, files_[i], chart_file);
        if (fault.empty()) {
            rows_[i] = ManifestRow{site.name,        command.place_name, command.params.latitude,
                                   -command.params.longitude,
                                   zone_of(command), files_[i], place_match_text(resolution, batch_.separator)};
        }
        return fault;
    }

    std::string write_site(const TableRequest& command, unsigned job, const std::string& table_file,
                           const std::string& chart_file)
    {
        SiteTemporary table(cleanup_, job * kFilesPerJob, tables_, table_file);
        if (table.error() != 0) {
            return file_fault(RunFailureKind::open_failed, table.path(), table.error());
        }
        std::optional<SiteTemporary> chart;
        if (!chart_file.empty()) {
            chart.emplace(cleanup_, job * kFilesPerJob + 1, charts_, chart_file);
            if (chart->error() != 0) {
                return file_fault(RunFailureKind::open_failed, chart->path(), chart->error());
            }
        }
        if (const auto failure = run_table(command, OpenOutputs{table.fd(), chart ? chart->fd() : -1})) {
            return failure_reason(*failure);
        }
        // The chart first: a table in place means its site is whole.
        for (SiteTemporary* output : {chart ? &*chart : nullptr, &table}) {
            if (output == nullptr) {
                continue;
            }
            if (const int error_number = output->put_in_place()) {
                return file_fault(RunFailureKind::write_failed, output->path(), error_number);
            }
        }
        return {};
    }

    // index.csv in the tables' folder: the sites written, in the file's order.
    std::optional<RunFailure> write_manifest()
    {
        std::vector<ManifestRow> rows;
        for (const std::optional<ManifestRow>& row : rows_) {
            if (row) {
                rows.push_back(*row);
            }
        }
        SiteTemporary manifest(cleanup_, jobs_ * kFilesPerJob, tables_, kManifestName);
        int error_number = manifest.error();
        if (error_number == 0) {
            error_number = write_all(manifest.fd(), manifest_csv(rows));
        }
        if (error_number == 0) {
            error_number = manifest.put_in_place();
        }
        if (error_number == 0) {
            return std::nullopt;
        }
        return system_failure(RunFailureKind::write_failed, manifest.path(), error_number);
    }

    void show_progress(const std::string& current)
    {
        if (!report_.terminal) {
            return;
        }
        const std::lock_guard<std::mutex> lock(report_mutex_);
        say("\r\033[K" +
            progress_line(done_, sites_.size(), current, report_.seconds_now() - started_, report_.columns));
    }

    void say(const std::string& text) const
    {
        [[maybe_unused]] const int error_number = write_all(report_.error_fd, text);
    }

    const SiteBatch& batch_;
    SiteLookups& lookups_;
    const BatchReport& report_;
    std::vector<SiteLine> sites_;
    std::vector<std::string> files_;
    std::vector<std::optional<ManifestRow>> rows_;
    unsigned jobs_;
    InterruptCleanup cleanup_;
    OutputFolder tables_;
    OutputFolder charts_;
    double started_;
    std::atomic<std::size_t> next_{0};
    std::mutex report_mutex_;
    std::size_t done_ = 0;
    std::size_t failed_ = 0;
};

void write_line(int fd, const std::string& text)
{
    [[maybe_unused]] const int error_number = write_all(fd, std::string(kProgram) + ": " + text + "\n");
}

// The first output of the batch that is the sites file itself, as the
// refusal line's text; nullopt when none is.
std::optional<std::string> output_over_input(const SiteBatch& batch, const std::vector<SiteLine>& sites,
                                             const std::vector<std::string>& files)
{
    const auto refusal = [&](const std::string& output, const std::string& site) {
        return "--sites \"" + escape_control_chars(batch.sites_file) + "\" would be written over by " + site + " (\"" +
               escape_control_chars(output) + "\"): give the site another name, or another folder";
    };
    if (same_file(joined(batch.folder, kManifestName), batch.sites_file)) {
        return refusal(joined(batch.folder, kManifestName), "the list of sites written");
    }
    for (std::size_t i = 0; i < sites.size(); ++i) {
        const std::string site = "the site on line " + std::to_string(sites[i].line_number);
        if (same_file(joined(batch.folder, files[i]), batch.sites_file)) {
            return refusal(joined(batch.folder, files[i]), site);
        }
        if (!batch.chart_folder.empty() &&
            same_file(joined(batch.chart_folder, chart_file_of(files[i])), batch.sites_file)) {
            return refusal(joined(batch.chart_folder, chart_file_of(files[i])), site + "'s chart");
        }
    }
    return std::nullopt;
}

}  // namespace

std::string progress_line(std::size_t done, std::size_t total, const std::string& current, double elapsed_seconds,
                          std::size_t columns)
{
    const std::string head = std::to_string(done) + "/" + std::to_string(total) + " sites, ";
    std::string tail;
    if (done > 0 && done <= total) {
        const double left = elapsed_seconds / static_cast<double>(done) * static_cast<double>(total - done);
        const auto seconds = static_cast<std::int64_t>(std::ceil(left));
        tail = ", about " + std::to_string(seconds / kSecondsPerMinute) + ":";
        append_two_digits(tail, static_cast<int>(seconds % kSecondsPerMinute));
        tail += " left";
    }
    const std::string name = escape_control_chars(current);
    if (columns == 0 || text_columns(head + name + tail) < columns) {
        return head + name + tail;
    }
    // The last column stays free: a line that fills it makes some terminals
    // wrap, and the next \r would not reach its start. The name gives way
    // first, a character at a time; then, too narrow even for the counts,
    // the line's end.
    const std::size_t room = columns - 1;
    const std::size_t fixed = head.size() + tail.size();
    std::string kept;
    for (std::size_t i = 0, kept_columns = 0; i < name.size();) {
        const std::string_view rest = std::string_view(name).substr(i);
        const std::size_t width = character_columns(rest);
        if (fixed + kept_columns + width > room) {
            break;
        }
        const std::size_t length = std::max<std::size_t>(1, utf8_sequence_length(rest));
        kept += name.substr(i, length);
        kept_columns += width;
        i += length;
    }
    std::string line = head + kept + tail;
    while (text_columns(line) > room) {
        line.pop_back();  // only ASCII is left to cut by then
    }
    return line;
}

int run_site_batch(const SiteBatch& batch, SiteLookups& lookups, const BatchReport& report)
{
    const std::string sites_option = "--sites " + escape_control_chars(batch.sites_file) + ": ";
    std::string text;
    if (const int error_number = read_bounded_file(batch.sites_file, kMaxSitesFileBytes, text)) {
        if (error_number == EFBIG) {
            write_line(report.error_fd, sites_option + "larger than " + std::to_string(kMaxSitesFileBytes) +
                                            " bytes: give a smaller file");
            return kExitBadInput;
        }
        write_line(report.error_fd, sites_option + "cannot be read: " + system_reason(error_number));
        return kExitFileError;
    }
    std::string fault;
    SiteBatch read_batch = batch;
    std::vector<SiteLine> sites = read_sites(text, fault, &read_batch.separator);
    if (!fault.empty()) {
        write_line(report.error_fd, sites_option + fault);
        return kExitBadInput;
    }
    std::vector<std::string> names;
    for (const SiteLine& site : sites) {
        names.push_back(site.name);
    }
    std::vector<std::string> files = safe_file_names(names, batch.extension, {kManifestName});
    if (const auto refused = output_over_input(batch, sites, files)) {
        write_line(report.error_fd, *refused);
        return kExitBadInput;
    }
    // What earlier batches left when they were killed; a temporary another
    // run holds is locked and stays.
    for (const std::string& folder : {batch.folder, batch.chart_folder}) {
        if (!folder.empty()) {
            remove_stale_files(folder, batch_temporary_owner, ::getpid(), system_stale_check());
        }
    }
    Batch run(read_batch, lookups, report, std::move(sites), std::move(files));
    const std::optional<RunFailure> manifest_failure = run.run();
    if (manifest_failure) {
        [[maybe_unused]] const int error_number = write_all(report.error_fd, failure_line(*manifest_failure));
    }
    const std::string summary =
        std::to_string(run.written()) + " written, " + std::to_string(run.failed()) + " failed\n";
    [[maybe_unused]] const int error_number = write_all(report.error_fd, summary);
    return run.failed() == 0 && !manifest_failure ? kExitSuccess : kExitFileError;
}

}  // namespace velnor
