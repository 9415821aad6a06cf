/*
 * Measures how far random samples of a database lie from each other and from the whole. Each draw
 * gives compressed samples, whose encoded lengths are kept in one record per sample. Records
 * become distances only after the last draw, when the synopsis is written. Averages are taken over
 * the lengths, and a distance is then computed from the averaged lengths.
 */
#include "tasks/dissim/InnerDistances.h"

#include "qtils/FileWriter.h"
#include "tasks/dissim/Measure.h"
#include "tasks/dissim/Resampling.h"

namespace kav {
namespace {

/// The encoded lengths that one sample takes part in.
struct SampleLengths {
    double underOwn = 0;
    double underWhole = 0;     ///< The sample under the whole database's table.
    double underOther = 0;     ///< The sample under the table of the other one of its pair.
    double wholeUnderOwn = 0;  ///< The whole database under the sample's table.

    // Pairs the sample's excess under the whole's table with the whole's excess under the sample's
    // table. `underOther` plays no part, so this also works for a sample drawn alone.
    Distance ToWhole(double wholeLength) const {
        return DistanceBetween({underOwn, underWhole}, {wholeLength, wholeUnderOwn});
    }
};

SampleLengths Measure(const Resampling::Sample& sample, const Resampling& resampling) {
    // `underOther` stays 0 here, as it needs the table of a second sample; `CompareSamplePairs`
    // fills it in afterwards.
    return {.underOwn = EncodedLength(*sample.db, *sample.table),
            .underWhole = EncodedLength(*sample.db, resampling.GetWholeTable()),
            .wholeUnderOwn = EncodedLength(resampling.GetWhole(), *sample.table)};
}

/// Of one record at least, as `numtimes` is at least 1.
SampleLengths Average(const std::vector<SampleLengths>& records) {
    SampleLengths average;
    // A length that is missing from this list would stay 0 in the average.
    for (double SampleLengths::*length :
         {&SampleLengths::underOwn, &SampleLengths::underWhole, &SampleLengths::underOther,
          &SampleLengths::wholeUnderOwn}) {
        double sum = 0;
        for (const SampleLengths& record : records) sum += record.*length;
        // Averaging before dividing gives long samples more say. Own lengths 100 and 300 with
        // foreign lengths 150 and 330 average to 200 and 240, an excess of 0.2, whereas the mean
        // of the excesses 0.5 and 0.1 is 0.3.
        average.*length = sum / static_cast<double>(records.size());
    }
    return average;
}

double WholeLength(const Resampling& resampling) {
    return EncodedLength(resampling.GetWhole(), resampling.GetWholeTable());
}

void WriteSynopsis(const Resampling& resampling, const std::function<void(FileWriter&)>& write) {
    TryWriteFile(resampling.GetOutputDir() + "synopsis - innerdatabasedistances.txt", write);
}

void WriteLine(FileWriter& out, std::initializer_list<double> figures) {
    for (const double& figure : figures) {
        // The loop variable must be a reference: its address is compared with the end of the list
        // to find the last figure, which gets the newline.
        out.Print("%.4f%s", figure, &figure + 1 == figures.end() ? "\n" : "\t");
    }
}

/// In the headings, "xy" stands for the data of y under the table of x.
void WritePairSynopsis(FileWriter& out, const SampleLengths& s1, const SampleLengths& s2,
                       double whole) {
    const Distance s1s2 =
        DistanceBetween({s1.underOwn, s1.underOther}, {s2.underOwn, s2.underOther});
    const Distance os1 = s1.ToWhole(whole);
    const Distance os2 = s2.ToWhole(whole);
    WriteLine(out, {s1s2.minD, s1s2.maxD, os1.minD, os1.maxD, os2.minD, os2.maxD});
    out.Write("s1s2dist:s2s1,s1s1,s1s2,minD,maxD\n");
    // Heading "s2s1" is the data of s1 under the table of s2, hence `s1.underOther`.
    WriteLine(out, {s1.underOther, s1.underOwn, s2.underOther, s1s2.minD, s1s2.maxD});
    out.Write("os1dist:s1o,oo,os1,minD,maxD\n");
    WriteLine(out, {s1.wholeUnderOwn, whole, s1.underWhole, os1.minD, os1.maxD});
    out.Write("os2dist:s2o,oo,os2,minD,maxD\n");
    WriteLine(out, {s2.wholeUnderOwn, whole, s2.underWhole, os2.minD, os2.maxD});
}

void WriteDistance(FileWriter& out, const Distance& distance) {
    WriteLine(out, {distance.minD, distance.maxD});
}

}  // namespace

std::string CompareSamplePairs(const Config& config) {
    Resampling resampling(config, "/idbd-", 2);
    // Once is enough: a draw may reorder the rows of the whole, but changes neither their content
    // nor the table.
    const double whole = WholeLength(resampling);
    std::vector<SampleLengths> records[2];
    for (uint32_t time = 0; time < resampling.GetNumTimes(); ++time) {
        const std::vector<Resampling::Sample> pair = resampling.DrawAndCompress();
        for (const size_t k : {0, 1}) {
            records[k].push_back(Measure(pair[k], resampling));
            // For k = 0 the other table is that of `pair[1]`, and the reverse, so both samples
            // must still be alive here.
            records[k].back().underOther = EncodedLength(*pair[k].db, *pair[1 - k].table);
        }
    }
    WriteSynopsis(resampling, [&](FileWriter& out) {
        WritePairSynopsis(out, Average(records[0]), Average(records[1]), whole);
    });
    return resampling.GetOutputDir();
}

std::string CompareSamplesWithWhole(const Config& config) {
    Resampling resampling(config, "nidbdf-", 1);
    const double whole = WholeLength(resampling);
    std::vector<SampleLengths> records;
    for (uint32_t time = 0; time < resampling.GetNumTimes(); ++time) {
        // The drawn vector is a temporary that lives until the end of this statement, so the
        // sample is released once its lengths are recorded.
        records.push_back(Measure(resampling.DrawAndCompress().front(), resampling));
    }
    WriteSynopsis(resampling, [&](FileWriter& out) {
        for (const SampleLengths& record : records) WriteDistance(out, record.ToWhole(whole));
        out.Write("avgs:\n");
        // Not the mean of the lines above, but the distance between the averaged lengths.
        WriteDistance(out, Average(records).ToWhole(whole));
    });
    return resampling.GetOutputDir();
}

}  // namespace kav
