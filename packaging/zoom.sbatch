#!/bin/sh
# A zoom video on a Slurm cluster: an array of tasks, each computing every
# SHARDS-th frame into one shared folder, then one job that makes the video.
#
#   sbatch zoom.sbatch                          every task
#   sbatch --array=3 zoom.sbatch                task 3 again (it skips its finished frames)
#   sbatch --dependency=afterok:JOBID --wrap 'spirelle-render video frames -o zoom.mp4 --fps 30'
#
# What to render comes from the environment (sbatch passes it on), or edit
# the defaults below:
#   ZOOM     the target and the frames (any options of spirelle-render zoom)
#   FRAMES   the folder the frames go to, on a file system every node sees
#   SHARDS   the number of shards: the array below must be 0 to SHARDS - 1
#
#SBATCH --job-name=spirelle-zoom
#SBATCH --array=0-7
#SBATCH --cpus-per-task=1
#SBATCH --output=zoom-%a.log

# The shard count is fixed here rather than taken from the array, so that a
# task submitted again on its own still computes the frames of its shard.
SHARDS=${SHARDS:-8}
FRAMES=${FRAMES:-frames}
ZOOM=${ZOOM:---kind mandelbrot --centre -0.7756837680090537974694835,0.1364673682946901247332744 --width 1e-24 --seconds 20 --size 640x360}
RENDER=${SPIRELLE_RENDER:-spirelle-render}

if [ -z "$SLURM_ARRAY_TASK_ID" ]; then
    echo "zoom.sbatch: submit it with sbatch (it is one task of a job array)" >&2
    exit 2
fi
# shellcheck disable=SC2086 # ZOOM is a list of options
exec "$RENDER" zoom $ZOOM -o "$FRAMES" --shard "$SLURM_ARRAY_TASK_ID/$SHARDS" \
    --threads "${SLURM_CPUS_PER_TASK:-1}"
