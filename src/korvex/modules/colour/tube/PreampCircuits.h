/*
 * Pairs the part values of two tube stages with stored resting voltages, so that a stage made from
 * them starts at its own operating point.
 */
#pragma once

#include "korvex/modules/colour/tube/TubeStage.h"

/** One of the preamp's tube stages: its parts, and the voltages at which it rests. */
struct PreampCircuit
{
    TubeStageCircuit components;
    TubeStage::Voltages operatingPoint;

    TubeStage makeStage (double sampleRate) const
    {
        TubeStage stage;
        stage.init ({}, components, sampleRate);
        /* Must come after init, which sets a general operating point of its own and would
           overwrite this one. It also resets the stage, which puts its capacitors at rest at these
           voltages. */
        stage.setOperatingPoint (operatingPoint);
        return stage;
    }
};

inline constexpr PreampCircuit firstPreampCircuit { { 180, 10000, 82000, 2200, 492000, 2.2e-8, 2.2e-5 },
                                                    { -1.4599441080032998e-17, 135.19624961621994, 1.2020518395636954,
                                                      2.41292043168204e-11 } };

inline constexpr PreampCircuit secondPreampCircuit { { 180, 10000, 68000, 1500, 224700, 4.7e-8, 2.2e-5 },
                                                     { 1.1267053208930122e-12, 132.1817198131193, 1.0548150041232556,
                                                       -2.6940842691634094e-11 } };
