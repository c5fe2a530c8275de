#!/bin/sh
# A zoom video on a Slurm cluster: an array of tasks, each computing every
# SHARDS-th frame into one shared folder, then one job that makes the video.
#
#   ZOOM='--kind mandelbrot --centre RE,IM --width 1e-50 --seconds 20' sbatch --parsable zoom.sbatch
#                                   every task; prints the job id
#   sbatch --array=3 zoom.sbatch    task 3 again, from any shell: without ZOOM
#                                   it carries on the zoom the folder holds
#   sbatch --dependency=afterok:JOBID --wrap 'spirelle-render video frames -o zoom.mp4'
#                                   the video, at the zoom's frame rate
#
# Taken from the environment, which sbatch passes on from the submitting shell:
#   ZOOM      the target and the frames (any options of spirelle-render zoom);
#             unset, the zoom the folder already holds goes on. A folder
#             that holds another zoom refuses it and keeps every frame.
#   FRAMES    the folder of the frames, on a file system every node sees
#             (default: frames, in the folder sbatch was run from)
#   SHARDS    the number of shards (default 8): the array below must be
#             0 to SHARDS - 1
#   SPIRELLE_RENDER  the renderer (default: spirelle-render on the PATH)
#
#SBATCH --job-name=spirelle-zoom
#SBATCH --array=0-7
#SBATCH --cpus-per-task=1
#SBATCH --output=zoom-%a.log

# The shard count is fixed here rather than taken from the array, so that a
# task submitted again on its own still computes the frames of its shard.
SHARDS=${SHARDS:-8}
FRAMES=${FRAMES:-frames}
RENDER=${SPIRELLE_RENDER:-spirelle-render}

if [ -z "$SLURM_ARRAY_TASK_ID" ]; then
    echo "zoom.sbatch: submit it with sbatch (it is one task of a job array)" >&2
    exit 2
fi
SHARD="$SLURM_ARRAY_TASK_ID/$SHARDS"
THREADS="${SLURM_CPUS_PER_TASK:-1}"
if [ -n "$ZOOM" ]; then
    # shellcheck disable=SC2086 # ZOOM is a list of options
    exec "$RENDER" zoom $ZOOM -o "$FRAMES" --shard "$SHARD" --threads "$THREADS"
fi
if [ ! -f "$FRAMES/spirelle-frames.txt" ]; then
    echo "zoom.sbatch: '$FRAMES' holds no zoom yet: set ZOOM to the options of the zoom" >&2
    exit 2
fi
exec "$RENDER" resume "$FRAMES" --shard "$SHARD" --threads "$THREADS"
