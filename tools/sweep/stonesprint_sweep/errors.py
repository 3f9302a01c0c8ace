class SweepError(Exception):
    """Bad input: printed as one line, exit status 2."""
