"""Balance sweeps: run the real game's balance report over a grid of level tunings on a Dask cluster."""
