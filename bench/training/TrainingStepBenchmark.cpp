#include "Benchmark.h"

#include "ml_lib/training/PredefinedConfigs.h"
#include "ml_lib/training/TrainingSession.h"
#include "ml_lib/training/TrainingWrapper.h"
#include "support/Signals.h"

#include <nlohmann/json.hpp>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
constexpr double gigaMacsPerStep = 7.4;
constexpr int numSteps = 8;

void fillWithNoise (const tl_tensor* tensor)
{
    const auto noise = support::makeNoise<float> (tl_nelements (tensor), 0.5);

    for (int i = 0; i < std::ssize (noise); ++i)
        tl_set_f32_1d (tensor, i, noise[i]);
}

/** One step of the model that a capture trains, on four threads: the quickest of a few, by the clock on the wall. */
void measureTrainingStep()
{
    const nlohmann::json request { { "config", getPredefinedConfig ("EWA_STANDARD_NO_GAIN_RED").toJson() } };
    TrainingWrapper trainer (request, TrainingSession::defaultSegmentLength, TrainingSession::batchSize, false);
    fillWithNoise (trainer.getInput());
    fillWithNoise (trainer.getTarget());

    auto seconds = std::numeric_limits<double>::infinity();

    for (int t = 1; t <= numSteps; ++t)
        seconds = std::min (seconds, bench::measureSeconds ([&] { bench::keep (trainer.step (t, 1)); }));

    bench::report ("training-step", gigaMacsPerStep / seconds, "GMAC/s");
    bench::report ("training-step-memory", bench::getPeakResidentMegabytes(), "MB");
}

const bench::Benchmark trainingStep ("training-step", measureTrainingStep);

/** A program that answers each line written to it with one line. */
class Peer
{
public:
    explicit Peer (std::vector<std::string> arguments)
    {
        int toPeer[2], fromPeer[2];

        if (pipe (toPeer) != 0 || pipe (fromPeer) != 0)
            throw std::runtime_error ("No pipes for " + arguments[0]);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, toPeer[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2 (&actions, fromPeer[1], STDOUT_FILENO);

        for (const int end : { toPeer[0], toPeer[1], fromPeer[0], fromPeer[1] })
            posix_spawn_file_actions_addclose (&actions, end);

        std::vector<char*> argv;

        for (auto& argument : arguments)
            argv.push_back (argument.data());

        argv.push_back (nullptr);
        const auto failed = posix_spawn (&process, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy (&actions);
        close (toPeer[0]);
        close (fromPeer[1]);
        input = fdopen (toPeer[1], "w");
        output = fdopen (fromPeer[0], "r");

        if (failed != 0)
            throw std::runtime_error ("Cannot start " + arguments[0]);
    }

    ~Peer()
    {
        std::fclose (input); // which ends it
        std::fclose (output);
        waitpid (process, nullptr, 0);
    }

    std::istringstream ask (const std::string& line)
    {
        std::fputs ((line + "\n").c_str(), input);
        std::fflush (input);
        return readLine();
    }

    std::istringstream readLine()
    {
        std::string line;

        for (int c; (c = std::fgetc (output)) != '\n';)
        {
            if (c == EOF)
                throw std::runtime_error ("The peer stopped");

            line += (char) c;
        }

        return std::istringstream (line);
    }

private:
    pid_t process = 0;
    FILE *input = nullptr, *output = nullptr;
};

void writeFloats (const std::filesystem::path& file, const tl_tensor* tensor)
{
    std::vector<float> values;

    for (int i = 0; i < tl_nelements (tensor); ++i)
        values.push_back (tl_get_f32_1d (tensor, i));

    std::ofstream (file, std::ios::binary)
        .write (reinterpret_cast<const char*> (values.data()), std::ssize (values) * (std::streamsize) sizeof (float));
}

/** The shape of a signal as PyTorch holds it: batch, channel, time. */
nlohmann::json shapeOf (const tl_tensor* signal)
{
    return { signal->ne[2], signal->ne[1], signal->ne[0] };
}

/** The same step in PyTorch, Debian's python3-torch as installed, in a process of its own (bench/training/
    pytorch_step.py): the same network with the same first weights, batch, loss (the mean square error) and optimiser
    (Adam at the same rate and factors), on 4 threads as ours. The first losses of both must agree, which they only do
    when both compute the same network and take the same steps. The two take turns, and each gives its quickest. */
void measureAgainstPytorch()
{
    constexpr int rounds = 8, checkedSteps = 3;
    constexpr double largestLossDifference = 1e-5;

    const nlohmann::json request { { "config", getPredefinedConfig ("EWA_STANDARD_NO_GAIN_RED").toJson() } };
    TrainingWrapper trainer (request, TrainingSession::defaultSegmentLength, TrainingSession::batchSize, false);
    fillWithNoise (trainer.getInput());
    fillWithNoise (trainer.getTarget());

    const auto folder = std::filesystem::path (std::getenv ("HOME")) / "pytorch-step";
    std::filesystem::create_directories (folder);
    std::ofstream (folder / "model.json") << trainer.getModel().toJson();
    std::ofstream (folder / "batch.json")
        << nlohmann::json { { "input", shapeOf (trainer.getInput()) }, { "target", shapeOf (trainer.getTarget()) } };
    writeFloats (folder / "input.f32", trainer.getInput());
    writeFloats (folder / "target.f32", trainer.getTarget());

    const auto script = std::filesystem::read_symlink ("/proc/self/exe").parent_path() / "pytorch_step.py";
    Peer pytorch ({ "/usr/bin/python3", script, folder });

    std::string ready;
    int threads = 0;
    std::size_t weights = 0;
    pytorch.readLine() >> ready >> threads >> weights;
    std::vector<float> ourWeights;
    trainer.getModel().exportWeights (ourWeights);

    if (ready != "ready" || threads != 4 || weights + 1 != ourWeights.size()) // ours lists the head's scale too
        throw std::runtime_error ("PyTorch has " + std::to_string (weights) + " weights on " + std::to_string (threads)
                                  + " threads, where ours has " + std::to_string (ourWeights.size() - 1) + " on 4");

    auto ours = std::numeric_limits<double>::infinity(), theirs = ours;
    double lossDifference = 0;

    for (int t = 1; t <= rounds; ++t)
    {
        float loss = 0;
        ours = std::min (ours, bench::measureSeconds ([&] { loss = trainer.step (t, 1); }));

        double theirLoss = 0, theirSeconds = 0;
        pytorch.ask ("step") >> theirLoss >> theirSeconds;
        theirs = std::min (theirs, theirSeconds);

        if (t <= checkedSteps)
            lossDifference = std::max (lossDifference, std::abs (theirLoss / loss - 1));
    }

    bench::report ("pytorch-step.ours", 1000 * ours, "ms");
    bench::report ("pytorch-step.pytorch", 1000 * theirs, "ms");
    bench::report ("pytorch-step.ratio", theirs / ours, "pytorch/ours");
    bench::report ("pytorch-step.loss-difference", lossDifference, "relative");

    if (! (lossDifference <= largestLossDifference))
        throw std::runtime_error ("PyTorch's losses differ from ours: it trains another network");
}

const bench::Benchmark pytorchStep ("pytorch-step", measureAgainstPytorch);
} // namespace
