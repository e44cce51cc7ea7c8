# fish completion for korvane-cli: its options, the modes after --solve, the
# formats after --format, the roundings and periods, and file names after
# --output and --batch.
complete -c korvane-cli -f
complete -c korvane-cli -s h -l help -d 'Print the options, formats and exit codes'
complete -c korvane-cli -l version -d 'Print the version'
complete -c korvane-cli -l solve -x -a 'principal apr months payment' -d 'Quantity to solve for'
complete -c korvane-cli -l principal -x -d 'Amount borrowed'
complete -c korvane-cli -l apr -x -d 'Annual percentage rate, in percent'
complete -c korvane-cli -l months -x -d 'Number of monthly payments, 0 to 480'
complete -c korvane-cli -l payment -x -d 'Monthly payment'
complete -c korvane-cli -l first-payment -x -d 'Month of the first payment, YYYY-MM'
complete -c korvane-cli -l format -x -a 'text csv json svg' -d 'What to write'
complete -c korvane-cli -l output -r -F -d 'Write to this file, - for standard output'
complete -c korvane-cli -l batch -r -F -d 'Read loans from this CSV file, - for standard input'
complete -c korvane-cli -l jobs -x -d 'Threads for a batch'
complete -c korvane-cli -l rounding -x -a 'full cents' -d 'The schedule at full precision or in whole cents'
complete -c korvane-cli -l by -x -a 'month year' -d 'A row per payment or per calendar year'
complete -c korvane-cli -l extra -x -d 'Paid to principal every month beyond the payment'
complete -c korvane-cli -l extra-once -x -d 'Paid to principal in one month, YYYY-MM=AMOUNT'
complete -c korvane-cli -l recast -d 'Recompute the payment after each one-off extra'
complete -c korvane-cli -l keep -x -d 'Input columns a batch carries through, separated by commas'
