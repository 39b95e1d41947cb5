# The fuzz targets, one per reader of outside input: fuzz/<name>.cpp with its seeds in fuzz/seeds/<name>/.
# Read by the fuzz project, by the normal build (which replays the seeds) and by scripts/fuzz.
set(BALIMOR_FUZZ_TARGETS
  reply_readers reply_rules charset_decoding money integer_flag api_endpoint attachment_uri print_links
  profile_reader status_labels)
